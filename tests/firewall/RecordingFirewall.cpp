/*
 * Implements the fake objects as a chain. CreateManager gives a manager, LocalPolicy gives a
 * policy, CurrentProfile gives a profile, and AuthorizedApplications gives the list object;
 * CreateAuthorizedApplication makes an application that Put fills. Each call first passes through
 * RecordingFirewall::step, which journals it and may fail it. Each object's Released member
 * journals its release when the object is destroyed, so the journal shows the order in which the
 * code under test obtains and drops every object. All of them hold a reference to one
 * RecordingFirewall, which must outlive them.
 */
#include "RecordingFirewall.h"

#include <stdexcept>
#include <string_view>
#include <variant>

namespace kavrel::test {

namespace {

using firewall::FwAuthorizedApplication;
using firewall::FwAuthorizedApplications;
using firewall::FwManager;
using firewall::FwPolicy;
using firewall::FwProfile;
using firewall::Value;

// Converts each UTF-16 code unit to char one by one; the result only names journal entries such as
// "put Name".
std::string narrow(std::u16string_view text) {
    return std::string(text.begin(), text.end());  // property names are ASCII
}

// Released journals "release <what>" when the object goes.
class Released {
public:
    Released(RecordingFirewall &firewall, std::string what)
        : firewall_(firewall), what_(std::move(what)) {}
    // A copy would journal a second release for the same object.
    Released(const Released &) = delete;
    Released &operator=(const Released &) = delete;
    // Runs when the owning fake is destroyed, so the entry marks the moment the code under test
    // lets go of it.
    ~Released() { firewall_.journal.push_back("release " + what_); }

private:
    RecordingFirewall &firewall_;
    std::string what_;
};

class FakeApplication final : public FwAuthorizedApplication {
public:
    explicit FakeApplication(RecordingFirewall &firewall)
        : firewall_(firewall), released_(firewall, "application") {}

    // The step is journaled first; a failed step leaves both written and properties untouched. A
    // repeated property is appended to written again but overwrites its value in properties.
    bool Put(std::u16string_view property, const Value &value) override {
        if (!firewall_.step("put " + narrow(property))) {
            return false;
        }
        firewall_.written.emplace_back(property, value);
        properties[std::u16string(property)] = value;
        return true;
    }

    // Add copies this map into the list, so a refused Put leaves that property out of the entry.
    Properties properties;

private:
    RecordingFirewall &firewall_;
    Released released_;
};

class FakeApplications final : public FwAuthorizedApplications {
public:
    explicit FakeApplications(RecordingFirewall &firewall)
        : firewall_(firewall), released_(firewall, "applications") {}

    // Takes only a FakeApplication, since a dynamic_cast to a reference throws std::bad_cast
    // otherwise. The entry is keyed by the ProcessImageFileName string. An application without
    // that property, or holding a non-string value, is refused after "Add" has been journaled. An
    // existing entry under the same path is replaced.
    bool Add(FwAuthorizedApplication &application) override {
        if (!firewall_.step("Add")) {
            return false;
        }
        const auto &added = dynamic_cast<FakeApplication &>(application).properties;
        const auto path = added.find(u"ProcessImageFileName");
        if (path == added.end() || !std::holds_alternative<std::u16string>(path->second)) {
            return false;
        }
        firewall_.list[std::get<std::u16string>(path->second)] = added;
        return true;
    }

    // True only when an entry with exactly this path existed. The comparison is a plain string
    // match, so case and prefixes count.
    bool Remove(std::u16string_view imageFileName) override {
        if (!firewall_.step("Remove")) {
            return false;
        }
        return firewall_.list.erase(std::u16string(imageFileName)) == 1;
    }

private:
    RecordingFirewall &firewall_;
    Released released_;
};

class FakeProfile final : public FwProfile {
public:
    explicit FakeProfile(RecordingFirewall &firewall)
        : firewall_(firewall), released_(firewall, "profile") {}
    std::unique_ptr<FwAuthorizedApplications> AuthorizedApplications() override {
        if (!firewall_.step("AuthorizedApplications")) {
            return nullptr;
        }
        return std::make_unique<FakeApplications>(firewall_);
    }

private:
    RecordingFirewall &firewall_;
    Released released_;
};

class FakePolicy final : public FwPolicy {
public:
    explicit FakePolicy(RecordingFirewall &firewall)
        : firewall_(firewall), released_(firewall, "policy") {}
    std::unique_ptr<FwProfile> CurrentProfile() override {
        if (!firewall_.step("CurrentProfile")) {
            return nullptr;
        }
        return std::make_unique<FakeProfile>(firewall_);
    }

private:
    RecordingFirewall &firewall_;
    Released released_;
};

class FakeManager final : public FwManager {
public:
    explicit FakeManager(RecordingFirewall &firewall)
        : firewall_(firewall), released_(firewall, "manager") {}
    std::unique_ptr<FwPolicy> LocalPolicy() override {
        if (!firewall_.step("LocalPolicy")) {
            return nullptr;
        }
        return std::make_unique<FakePolicy>(firewall_);
    }

private:
    RecordingFirewall &firewall_;
    Released released_;
};

}  // namespace

// The entry is journaled before the check, so a failing step still appears in the journal.
bool RecordingFirewall::step(const std::string &entry) {
    journal.push_back(entry);
    if (entry != failingStep) {
        return true;
    }
    if (failureThrows) {
        throw std::runtime_error(entry + " failed");
    }
    return false;
}

std::unique_ptr<FwManager> RecordingFirewall::CreateManager() {
    if (!step("create HNetCfg.FwMgr")) {
        return nullptr;
    }
    return std::make_unique<FakeManager>(*this);
}

std::unique_ptr<FwAuthorizedApplication> RecordingFirewall::CreateAuthorizedApplication() {
    if (!step("create HNetCfg.FwAuthorizedApplication")) {
        return nullptr;
    }
    return std::make_unique<FakeApplication>(*this);
}

}  // namespace kavrel::test
