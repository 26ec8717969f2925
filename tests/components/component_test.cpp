#include "components/component.h"

#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace Components;

// Names of the probes by address: a removal is heard after the removed probe's own end.
std::map<const TComponent*, std::string> gNames;

// Records its end and every removal it hears of.
class Probe : public TComponent {
  public:
    Probe(TComponent* owner, std::string name, std::vector<std::string>& log)
        : TComponent(owner), name_(std::move(name)), log_(log) {
        gNames[this] = name_;
    }

  protected:
    ~Probe() override { log_.push_back("~" + name_); }
    void Notification(TComponent* component, TOperation operation) override {
        TComponent::Notification(component, operation);
        if (operation == opRemove) {
            log_.push_back(name_ + " heard " + gNames[component]);
        }
    }

  private:
    std::string name_;
    std::vector<std::string>& log_;
};

TEST(Component, OwnerFreesWhatItOwnsLastCreatedFirst) {
    std::vector<std::string> log;
    auto owner = MakeUnowned<Probe>("owner", log);
    new Probe(owner.get(), "a", log);
    new Probe(owner.get(), "b", log);
    owner.reset();
    EXPECT_EQ(log, (std::vector<std::string>{"~owner", "~b", "~a"}));
}

TEST(Component, SiblingsHearWhenOneIsFreedOnItsOwn) {
    std::vector<std::string> log;
    auto owner = MakeUnowned<Probe>("owner", log);
    auto* a = new Probe(owner.get(), "a", log);
    new Probe(owner.get(), "b", log);
    a->Free();
    EXPECT_EQ(log, (std::vector<std::string>{"~a", "b heard a", "owner heard a"}));
    EXPECT_EQ(owner->Components().size(), 1u);
}

TEST(Component, FreeNotificationReachesAComponentWithAnotherOwner) {
    std::vector<std::string> log;
    auto watcher = MakeUnowned<Probe>("watcher", log);
    auto watched = MakeUnowned<Probe>("watched", log);
    watched->FreeNotification(watcher.get());
    watched.reset();
    EXPECT_EQ(log, (std::vector<std::string>{"~watched", "watcher heard watched"}));
    // The link is gone: freeing the watcher tells no one.
    log.clear();
    watcher.reset();
    EXPECT_EQ(log, (std::vector<std::string>{"~watcher"}));
}

TEST(Component, DestroyingReachesEverythingOwned) {
    std::vector<std::string> log;
    bool sawDestroying = false;
    class Checker : public TComponent {
      public:
        Checker(TComponent* owner, bool& saw) : TComponent(owner), saw_(saw) {}

      protected:
        ~Checker() override { saw_ = Owner() == nullptr && IsDestroying(); }

      private:
        bool& saw_;
    };
    auto owner = MakeUnowned<Probe>("owner", log);
    new Checker(owner.get(), sawDestroying);
    owner.reset();
    EXPECT_TRUE(sawDestroying);
}

} // namespace
