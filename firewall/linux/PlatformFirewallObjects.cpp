// Linux keeps no per-application firewall list, so neither object can be created and
// both routines find nothing to do.
#include "FirewallObjects.h"

namespace kavrel::firewall {

namespace {

class NoFirewallObjects final : public FwObjectFactory {
public:
    std::unique_ptr<FwManager> CreateManager() override { return nullptr; }
    std::unique_ptr<FwAuthorizedApplication> CreateAuthorizedApplication() override {
        return nullptr;
    }
};

}  // namespace

std::unique_ptr<FwObjectFactory> MakePlatformFirewallObjects() {
    return std::make_unique<NoFirewallObjects>();
}

}  // namespace kavrel::firewall
