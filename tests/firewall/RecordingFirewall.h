// A fake firewall behind the automation-object layer: a list of authorised applications
// keyed by image path, a journal of every call and release in the order they happen, and
// one step that can be made to fail.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "FirewallObjects.h"

namespace kavrel::test {

using Properties = std::map<std::u16string, firewall::Value, std::less<>>;
using Written = std::pair<std::u16string, firewall::Value>;

class RecordingFirewall final : public firewall::FwObjectFactory {
public:
    // The entries, each with the properties it was added with.
    std::map<std::u16string, Properties> list;
    // Entries such as "create HNetCfg.FwMgr", "LocalPolicy", "put Name", "Add",
    // "release profile"; a failing step is journaled too.
    std::vector<std::string> journal;
    // Every property written to any application, in order.
    std::vector<Written> written;

    // The journal entry of the step that fails: it returns nothing (or false), or throws
    // when failureThrows is set.
    std::string failingStep;
    bool failureThrows = false;

    std::unique_ptr<firewall::FwManager> CreateManager() override;
    std::unique_ptr<firewall::FwAuthorizedApplication> CreateAuthorizedApplication() override;

    // Journals the step; false when it is the failing one.
    bool step(const std::string &entry);
};

}  // namespace kavrel::test
