// The firewall's automation objects as modFIREWALL uses them: a factory for the manager and
// for new authorised applications, and for each object the members that are used. Every
// member reports failure by an empty result or false, never by throwing on purpose.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

namespace kavrel::firewall {

// A property value as the automation layer types it: text, 16-bit integer or Boolean.
using Value = std::variant<std::u16string, std::int16_t, bool>;

// One authorised application ("HNetCfg.FwAuthorizedApplication").
class FwAuthorizedApplication {
public:
    virtual ~FwAuthorizedApplication() = default;
    // Writes the property of that name; false when the object refuses it.
    virtual bool Put(std::u16string_view property, const Value &value) = 0;
};

// The authorised applications of one profile.
class FwAuthorizedApplications {
public:
    virtual ~FwAuthorizedApplications() = default;
    // Takes an application made by the same factory as this collection.
    virtual bool Add(FwAuthorizedApplication &application) = 0;
    // The firewall finds the entry by its image file path.
    virtual bool Remove(std::u16string_view imageFileName) = 0;
};

class FwProfile {
public:
    virtual ~FwProfile() = default;
    virtual std::unique_ptr<FwAuthorizedApplications> AuthorizedApplications() = 0;
};

class FwPolicy {
public:
    virtual ~FwPolicy() = default;
    virtual std::unique_ptr<FwProfile> CurrentProfile() = 0;
};

// The firewall manager ("HNetCfg.FwMgr").
class FwManager {
public:
    virtual ~FwManager() = default;
    virtual std::unique_ptr<FwPolicy> LocalPolicy() = 0;
};

// Creates the two objects that are made by name. Objects it creates are released before
// the factory itself.
class FwObjectFactory {
public:
    virtual ~FwObjectFactory() = default;
    virtual std::unique_ptr<FwManager> CreateManager() = 0;
    virtual std::unique_ptr<FwAuthorizedApplication> CreateAuthorizedApplication() = 0;
};

// This platform's objects; one implementation per platform, chosen by the build.
std::unique_ptr<FwObjectFactory> MakePlatformFirewallObjects();

}  // namespace kavrel::firewall
