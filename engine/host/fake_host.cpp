/*
 * Records each call made to it and answers from a table filled beforehand, so tests can check what
 * game code asked for without a real platform. Static and object calls share one path and one
 * answer table.
 */
#include "engine/host/fake_host.h"

#include <memory>

namespace eng::host {

FakeHost& FakeHost::Install() {
    auto fake = std::make_unique<FakeHost>();
    // Taken before the move, as the host module owns the fake from then on. The reference is good
    // until another host is installed or the module is torn down.
    auto& ref = *fake;
    host::Install(std::move(fake));
    return ref;
}

void FakeHost::Inject(std::string object, std::string method, std::string arg) {
    SendToObject(std::move(object), std::move(method), std::move(arg));
}

std::vector<std::string> FakeHost::CallLines() const {
    std::vector<std::string> lines;
    for (const auto& c : calls_) lines.push_back(Describe(c.method, c.args));
    return lines;
}

std::string FakeHost::CallStatic(std::string_view method, const Args& args) { return Record(true, method, args); }

std::string FakeHost::Call(std::string_view method, const Args& args) { return Record(false, method, args); }

std::string FakeHost::Record(bool isStatic, std::string_view method, const Args& args) {
    calls_.push_back(CallRecord{isStatic, std::string(method), args});
    auto it = answers_.find(method);
    return it != answers_.end() ? it->second : std::string();
}

}  // namespace eng::host
