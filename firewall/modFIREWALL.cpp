/*
 * Adds the program to, or removes it from, the firewall's authorised applications by going from
 * the factory to the manager, its local policy, the current profile and that profile's application
 * collection, each object read from the one before. Every step runs through attempt, so a step
 * that fails or throws yields an empty object, and the steps that need it are skipped rather than
 * aborting the routine. The objects are released in reverse order before the routine returns,
 * while the factory still lives.
 */
#include "modFIREWALL.h"

#include <cstdint>
#include <memory>

namespace modFIREWALL {

namespace {

using kavrel::firewall::FwAuthorizedApplications;
using kavrel::firewall::FwManager;
using kavrel::firewall::FwObjectFactory;
using kavrel::firewall::FwProfile;
using kavrel::firewall::Value;

// NET_FW_IP_VERSION_ANY and NET_FW_SCOPE_ALL, written as 16-bit integers.
constexpr std::int16_t kAnyIpVersion = 2;
constexpr std::int16_t kAllNetworks = 0;

// attempt runs one step with errors suppressed: a step that throws counts as failed
// (an empty object or false) and the routine goes on with the next one.
template <typename Step>
auto attempt(Step step) noexcept -> decltype(step()) {
    try {
        return step();
    } catch (...) {
        return {};
    }
}

// The policy is only a way to the profile and is released as soon as the profile is read.
std::unique_ptr<FwProfile> currentProfile(FwManager *manager) noexcept {
    if (manager == nullptr) {
        return nullptr;
    }
    const auto policy = attempt([&] { return manager->LocalPolicy(); });
    if (!policy) {
        return nullptr;
    }
    return attempt([&] { return policy->CurrentProfile(); });
}

std::unique_ptr<FwAuthorizedApplications> authorizedApplications(FwProfile *profile) noexcept {
    if (profile == nullptr) {
        return nullptr;
    }
    return attempt([&] { return profile->AuthorizedApplications(); });
}

}  // namespace

bool AddFirewallException(FwObjectFactory &objects, const std::u16string &stName,
                          const std::u16string &stPath) noexcept {
    // When the manager or policy is missing, profile ends up null and the Add below is skipped,
    // though the application is still created and filled.
    auto manager = attempt([&] { return objects.CreateManager(); });
    auto profile = currentProfile(manager.get());

    auto application = attempt([&] { return objects.CreateAuthorizedApplication(); });
    if (application) {
        // Each property is written on its own and its result ignored, so one refused property does
        // not stop the others.
        const auto put = [&](std::u16string_view property, const Value &value) {
            attempt([&] { return application->Put(property, value); });
        };
        put(u"Name", stName);
        put(u"ProcessImageFileName", stPath);
        put(u"IPVersion", kAnyIpVersion);
        // Spelled as a std::u16string so the Value holds text: a bare literal is a pointer, and a
        // pointer converts to bool.
        put(u"RemoteAddresses", std::u16string(u"*"));
        put(u"scope", kAllNetworks);
        put(u"Enabled", true);
    }

    auto applications = authorizedApplications(profile.get());
    bool added = false;
    if (applications && application) {
        added = attempt([&] { return applications->Add(*application); });
    }

    // Released in reverse order of creation, all before the factory that made them.
    application.reset();
    applications.reset();
    profile.reset();
    manager.reset();
    return added;
}

bool RemoveFirewallException(FwObjectFactory &objects, const std::u16string &stPath) noexcept {
    auto manager = attempt([&] { return objects.CreateManager(); });
    auto profile = currentProfile(manager.get());

    auto applications = authorizedApplications(profile.get());
    bool removed = false;
    if (applications) {
        removed = attempt([&] { return applications->Remove(stPath); });
    }

    applications.reset();
    profile.reset();
    manager.reset();
    return removed;
}

bool AddFirewallException(const std::u16string &stName, const std::u16string &stPath) noexcept {
    // The factory lives to the end of this function, so it outlives every object the inner routine
    // makes and releases.
    const auto objects = attempt([] { return kavrel::firewall::MakePlatformFirewallObjects(); });
    return objects && AddFirewallException(*objects, stName, stPath);
}

bool RemoveFirewallException(const std::u16string &stPath) noexcept {
    const auto objects = attempt([] { return kavrel::firewall::MakePlatformFirewallObjects(); });
    return objects && RemoveFirewallException(*objects, stPath);
}

}  // namespace modFIREWALL
