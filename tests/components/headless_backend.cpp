#include "tests/components/headless_backend.h"

#include "components/control.h"

#include <algorithm>

namespace Components {

namespace {

std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find('\n', start);
        std::string_view line =
            text.substr(start, end == std::string_view::npos ? end : end - start);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        lines.push_back(line);
        if (end == std::string_view::npos) {
            return lines;
        }
        start = end + 1;
    }
}

// Breaks between words as long as a line fits; a word wider than the room stands alone.
std::vector<std::size_t> WrapLine(std::string_view line, std::size_t roomChars) {
    std::vector<std::size_t> lengths;
    std::size_t current = 0;
    std::size_t pos = 0;
    while (pos < line.size()) {
        const std::size_t next = line.find(' ', pos);
        const std::size_t wordEnd = next == std::string_view::npos ? line.size() : next;
        const std::size_t word = wordEnd - pos;
        if (current == 0) {
            current = word;
        } else if (current + 1 + word <= roomChars) {
            current += 1 + word;
        } else {
            lengths.push_back(current);
            current = word;
        }
        pos = wordEnd + 1;
    }
    lengths.push_back(current);
    return lengths;
}

} // namespace

TTextExtent THeadlessBackend::MeasureText(TWindowHandle, const TFont& Font, std::string_view Text,
                                          std::optional<int> WrapWidth) {
    std::size_t widest = 0;
    int lineCount = 0;
    for (std::string_view line : SplitLines(Text)) {
        std::vector<std::size_t> lengths{line.size()};
        if (WrapWidth) {
            lengths =
                WrapLine(line, static_cast<std::size_t>(std::max(*WrapWidth, 0) / kCharWidth));
        }
        for (std::size_t length : lengths) {
            widest = std::max(widest, length);
            ++lineCount;
        }
    }
    return {static_cast<int>(widest) * kCharWidth, lineCount * (Font.CharHeight + kLeading)};
}

bool THeadlessBackend::DirectoryExists(const std::string& Path) {
    return ExistingFolders.count(Path) != 0;
}

std::optional<std::string> THeadlessBackend::BrowseForFolder(TWindowHandle,
                                                             const std::string& StartFolder) {
    ChooserStarts.push_back(StartFolder);
    return Chooser ? Chooser(StartFolder) : std::nullopt;
}

TModalResult THeadlessBackend::ShowMessageBox(const std::string&, const std::string& Message,
                                              TMsgDlgType, TMsgDlgButtons Buttons) {
    MessageBoxes.push_back(Message);
    if (WhileBoxOpen) {
        WhileBoxOpen(Message);
    }
    if (!MessageBoxAnswers.empty()) {
        const TModalResult answer = MessageBoxAnswers.front();
        MessageBoxAnswers.erase(MessageBoxAnswers.begin());
        return answer;
    }
    switch (Buttons) {
    case TMsgDlgButtons::mbRetryCancel:
        return TModalResult::mrRetry;
    case TMsgDlgButtons::mbYesNo:
        return TModalResult::mrYes;
    default:
        return TModalResult::mrOk;
    }
}

void THeadlessBackend::PostToWindow(TWindowHandle Window, unsigned Msg, std::uintptr_t WParam) {
    const std::lock_guard lock(postedLock_);
    posted_.push_back(TMessage{Msg, WParam, 0, 0, Window});
}

int THeadlessBackend::DeliverPosted(TControl& Control) {
    int delivered = 0;
    for (;;) {
        std::vector<TMessage> messages;
        {
            const std::lock_guard lock(postedLock_);
            messages.swap(posted_);
        }
        if (messages.empty()) {
            return delivered;
        }
        for (const TMessage& message : messages) {
            Control.Perform(message.Msg, message.WParam, message.LParam);
            ++delivered;
        }
    }
}

} // namespace Components
