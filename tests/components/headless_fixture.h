#pragma once
// An application on the headless backend with one form, as every native test needs.
#include "components/application.h"
#include "components/form.h"
#include "tests/components/headless_backend.h"

#include <gtest/gtest.h>

class HeadlessTest : public ::testing::Test {
  protected:
    HeadlessTest()
        : backendOwner(new Components::THeadlessBackend), backend(*backendOwner),
          app(Components::MakeUnowned<Components::TApplication>(std::move(backendOwner))),
          form(app->CreateForm<Components::TForm>()) {}

    std::unique_ptr<Components::THeadlessBackend> backendOwner;
    Components::THeadlessBackend& backend;
    Components::Owned<Components::TApplication> app;
    Components::TForm* form;
};
