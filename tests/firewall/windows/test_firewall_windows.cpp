// modFIREWALL against the real firewall automation objects. Under Wine these are Wine's own
// objects in the throwaway prefix of tools/run-windows-tests.sh; on Windows the test changes
// the machine's firewall list, so there it runs only with KAVREL_FIREWALL_TEST_ON_WINDOWS=1.
//
// What the objects cannot tell (a member that is not implemented, a list that cannot be
// read back) is printed as "gap:" with the call and its HRESULT; what they can tell must
// be right.
#include <windows.h>

#include <netfw.h>
#include <oleauto.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "ComFirewallObjects.h"
#include "FirewallObjects.h"
#include "modFIREWALL.h"

namespace {

using kavrel::firewall::FwAuthorizedApplication;
using kavrel::firewall::FwManager;
using kavrel::firewall::FwObjectFactory;
using kavrel::firewall::Value;

// The name carries a non-Latin-1 letter and a CJK ideograph, so reading Name back through a BSTR
// checks that the whole UTF-16 text survives, not just its ASCII part.
const std::u16string kName = u"Kavrel firewall test entry \u00E4\u65E5";
// The path is the key that Item looks entries up by and that every RemoveFirewallException call
// here takes.
const std::u16string kPath = u"C:\\Kavrel Firewall Test\\not installed\\kavrel-fw-probe.exe";
// This path is never handed to AddFirewallException, so Item on it shows whether the collection
// can tell an absent entry, and removing it must leave the count alone.
const std::u16string kNeverAdded = u"C:\\Kavrel Firewall Test\\never added\\nothing.exe";

// Only check() adds to this count; gap() lines never do. main() turns a nonzero count into exit
// code 1.
int failures = 0;

void check(bool ok, const char *what) {
    std::printf("%s: %s\n", ok ? "ok" : "FAIL", what);
    if (!ok) {
        ++failures;
    }
}

// HRESULT is a signed long, so it is cast to unsigned long to print as eight hex digits with %lx.
// For example, E_NOTIMPL prints as 0x80004001.
void gap(const char *call, HRESULT result, const char *what) {
    std::printf("gap: %s -> 0x%08lx: %s\n", call, static_cast<unsigned long>(result), what);
}

// Wine's ntdll exports wine_get_version and Windows' ntdll does not. ntdll is loaded in every
// process, so GetModuleHandleW finds it without loading anything.
bool runningUnderWine() {
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

// This relies on wchar_t being 16 bits on Windows, laid out like char16_t. The pointer is valid
// only while text lives unchanged.
const wchar_t *wide(const std::u16string &text) {
    return reinterpret_cast<const wchar_t *>(text.c_str());
}

// Com holds one reference to a COM interface.
template <typename Interface>
class Com {
public:
    // The holder starts empty, and it cannot be copied, so no reference is ever released twice.
    Com() = default;
    Com(const Com &) = delete;
    Com &operator=(const Com &) = delete;
    ~Com() { reset(); }
    void reset() {
        if (pointer_ != nullptr) {
            pointer_->Release();
            pointer_ = nullptr;
        }
    }
    Interface *get() const { return pointer_; }
    Interface *operator->() const { return pointer_; }
    // Whatever is held is released first, so reusing one holder for a second out-parameter call
    // does not leak the first reference.
    Interface **receive() {
        reset();
        return &pointer_;
    }
    // QueryInterface and CoCreateInstance take void**, so this reuses receive() and only changes
    // the pointer type.
    void **receiveVoid() { return reinterpret_cast<void **>(receive()); }

private:
    Interface *pointer_ = nullptr;
};

// Bstr owns one BSTR and frees it with SysFreeString, which accepts null, so an empty Bstr needs
// no special case.
class Bstr {
public:
    explicit Bstr(const std::u16string &text) : value_(SysAllocString(wide(text))) {}
    Bstr() = default;
    Bstr(const Bstr &) = delete;
    Bstr &operator=(const Bstr &) = delete;
    ~Bstr() { SysFreeString(value_); }
    BSTR get() const { return value_; }
    // As with Com::receive, the old string is freed and the slot nulled, so a call that fails
    // without writing leaves null behind.
    BSTR *receive() {
        SysFreeString(value_);
        value_ = nullptr;
        return &value_;
    }
    // The lengths are compared in UTF-16 units and then the raw bytes. A null BSTR never matches,
    // and a string that differs only past an embedded null still differs.
    bool equals(const std::u16string &text) const {
        return value_ != nullptr && SysStringLen(value_) == text.size() &&
               std::memcmp(value_, text.data(), text.size() * sizeof(char16_t)) == 0;
    }

private:
    BSTR value_ = nullptr;
};

// Capturing hands out this platform's objects and keeps the last application it made, so
// the application that AddFirewallException filled in can be read back afterwards.
class Capturing final : public FwObjectFactory {
public:
    // The manager is passed straight through; only applications are captured.
    std::unique_ptr<FwManager> CreateManager() override { return platform_->CreateManager(); }
    // Each application made also gets a typed INetFwAuthorizedApplication reference in captured,
    // which replaces any earlier one. That extra reference keeps the object alive after
    // AddFirewallException drops its own wrapper. If no automation object is found, captured keeps
    // its earlier value.
    std::unique_ptr<FwAuthorizedApplication> CreateAuthorizedApplication() override {
        auto application = platform_->CreateAuthorizedApplication();
        if (application) {
            IDispatch *object = kavrel::firewall::AutomationObjectOf(*application);
            if (object != nullptr) {
                object->QueryInterface(__uuidof(INetFwAuthorizedApplication),
                                       captured.receiveVoid());
            }
        }
        return application;
    }

private:
    // Declared first so that COM is left only after the captured application is released.
    std::unique_ptr<FwObjectFactory> platform_ = kavrel::firewall::MakePlatformFirewallObjects();

public:
    // This is null until an application with an automation object has been made.
    Com<INetFwAuthorizedApplication> captured;
};

// The routines join COM only for their own time and leave the thread as they found it.
void checkApartmentsAreLeftAsFound() {
    // This first pair runs with the thread outside COM. If the routines left it joined, the
    // CoInitializeEx below would answer S_FALSE or a mode-change error instead of S_OK.
    modFIREWALL::AddFirewallException(kName, kPath);
    modFIREWALL::RemoveFirewallException(kPath);
    const HRESULT fresh = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    check(fresh == S_OK, "a thread outside COM is outside COM again afterwards");
    // Every successful join, S_OK or S_FALSE, must be matched by one CoUninitialize. The check
    // below depends on the count ending at zero.
    if (fresh >= 0) {
        CoUninitialize();
    }

    // For each model the test joins first. A second join of the same model must then answer
    // S_FALSE, showing the routines neither left nor switched the caller's apartment.
    for (const DWORD model : {COINIT_APARTMENTTHREADED, COINIT_MULTITHREADED}) {
        if (CoInitializeEx(nullptr, model) < 0) {
            check(false, "the test joins COM");
            continue;
        }
        modFIREWALL::AddFirewallException(kName, kPath);
        modFIREWALL::RemoveFirewallException(kPath);
        const HRESULT still = CoInitializeEx(nullptr, model);
        check(still == S_FALSE, model == COINIT_MULTITHREADED
                                    ? "the caller's multithreaded apartment is kept"
                                    : "the caller's single-threaded apartment is kept");
        if (still >= 0) {
            CoUninitialize();
        }
        // This undoes the test's own join. A fresh join answering S_OK afterwards proves the
        // routines left no extra join of their own behind.
        CoUninitialize();
        const HRESULT after = CoInitializeEx(nullptr, model);
        check(after == S_OK, "the routines' own joins are balanced");
        if (after >= 0) {
            CoUninitialize();
        }
    }
}

// Every step of the object layer reaches the real objects.
void checkTheLayerReachesTheObjects(bool wine) {
    // The chain manager, LocalPolicy, CurrentProfile, AuthorizedApplications is walked one step at
    // a time. Each step runs only if the one before gave an object, so one failure yields FAIL
    // lines for the rest rather than a null call.
    const auto objects = kavrel::firewall::MakePlatformFirewallObjects();
    const auto manager = objects->CreateManager();
    check(manager != nullptr, "HNetCfg.FwMgr is created");
    const auto policy = manager ? manager->LocalPolicy() : nullptr;
    check(policy != nullptr, "LocalPolicy is read");
    const auto profile = policy ? policy->CurrentProfile() : nullptr;
    check(profile != nullptr, "CurrentProfile is read");
    const auto applications = profile ? profile->AuthorizedApplications() : nullptr;
    check(applications != nullptr, "AuthorizedApplications is read");
    const auto application = objects->CreateAuthorizedApplication();
    check(application != nullptr, "HNetCfg.FwAuthorizedApplication is created");
    // Put, Add and Remove all need both the application and the collection, so without either only
    // the FAIL lines above remain.
    if (!application || !applications) {
        return;
    }

    check(application->Put(u"Name", kName), "Name is written");
    check(application->Put(u"ProcessImageFileName", kPath), "ProcessImageFileName is written");
    check(application->Put(u"IPVersion", std::int16_t{2}), "IPVersion is written as VT_I2");
    // The result is kept rather than checked, because under Wine a refusal is a gap and not a
    // failure.
    const bool remote = application->Put(u"RemoteAddresses", std::u16string(u"*"));
    if (wine && !remote) {
        // The layer only says no; the interface's own call says why.
        Com<INetFwAuthorizedApplication> typed;
        // The value starts as E_NOINTERFACE, so if the typed interface cannot be obtained, the gap
        // line reports that instead of a put_RemoteAddresses result.
        HRESULT why = E_NOINTERFACE;
        IDispatch *object = kavrel::firewall::AutomationObjectOf(*application);
        if (object != nullptr && object->QueryInterface(__uuidof(INetFwAuthorizedApplication),
                                                        typed.receiveVoid()) >= 0) {
            const Bstr any(u"*");
            why = typed->put_RemoteAddresses(any.get());
        }
        gap("INetFwAuthorizedApplication::put_RemoteAddresses", why,
            "not implemented, so the layer's write of RemoteAddresses by name is refused");
    } else {
        check(remote, "RemoteAddresses is written");
    }
    check(application->Put(u"scope", std::int16_t{0}), "scope is written as VT_I2");
    check(application->Put(u"Enabled", true), "Enabled is written as VT_BOOL");
    // Put must report a member the object does not know as false rather than succeed silently.
    check(!application->Put(u"NoSuchProperty", true), "an unknown member is refused");

    // Add and then Remove on the same path leave the machine's list as it was.
    check(applications->Add(*application), "Add takes the application");
    check(applications->Remove(kPath), "Remove takes the path");
}

// The application that AddFirewallException handed to Add, read back through its own
// interface.
void checkTheApplicationWritten(bool wine) {
    // Capturing keeps the application that AddFirewallException built, so its properties can still
    // be read after the routine has returned.
    Capturing objects;
    modFIREWALL::AddFirewallException(objects, kName, kPath);
    INetFwAuthorizedApplication *application = objects.captured.get();
    check(application != nullptr, "AddFirewallException made an application");
    if (application == nullptr) {
        return;
    }

    Bstr path;
    HRESULT result = application->get_ProcessImageFileName(path.receive());
    check(result == S_OK && path.equals(kPath), "its ProcessImageFileName is the path");

    // NET_FW_IP_VERSION_MAX is the starting value, so a call that answers S_OK without writing
    // still fails the check. The scope and Enabled reads below start the same way.
    NET_FW_IP_VERSION version = NET_FW_IP_VERSION_MAX;
    result = application->get_IpVersion(&version);
    check(result == S_OK && version == NET_FW_IP_VERSION_ANY, "its IpVersion is any");

    // Wine keeps neither of these four; the read tells so, or answers a fixed value.
    Bstr name;
    result = application->get_Name(name.receive());
    // Only under Wine may a failing read become a gap. A read that succeeds must still give the
    // right value, and on Windows any failure is a FAIL.
    if (wine && result < 0) {
        gap("INetFwAuthorizedApplication::get_Name", result, "put_Name is not kept");
    } else {
        check(result == S_OK && name.equals(kName), "its Name is the entry name");
    }

    Bstr remote;
    result = application->get_RemoteAddresses(remote.receive());
    if (wine && result < 0) {
        gap("INetFwAuthorizedApplication::get_RemoteAddresses", result, "not implemented");
    } else {
        check(result == S_OK && remote.equals(u"*"), "its RemoteAddresses are *");
    }

    NET_FW_SCOPE scope = NET_FW_SCOPE_MAX;
    result = application->get_Scope(&scope);
    if (wine && result < 0) {
        gap("INetFwAuthorizedApplication::get_Scope", result, "put_Scope is not kept");
    } else {
        check(result == S_OK && scope == NET_FW_SCOPE_ALL, "its scope is all networks");
    }

    VARIANT_BOOL enabled = VARIANT_FALSE;
    result = application->get_Enabled(&enabled);
    // Unlike the reads above, Enabled also counts as a gap under Wine when the call succeeds but
    // answers false, since that answer comes whatever was written.
    if (wine && (result < 0 || enabled != VARIANT_TRUE)) {
        gap("INetFwAuthorizedApplication::get_Enabled", result,
            "answers VARIANT_FALSE whatever put_Enabled wrote");
    } else {
        check(result == S_OK && enabled == VARIANT_TRUE, "it is enabled");
    }
    // This takes the entry out again in case Add kept it.
    modFIREWALL::RemoveFirewallException(kPath);
}

// The list itself: the entry is there after AddFirewallException, with its values, and gone
// after RemoveFirewallException. Only a collection that looks entries up can show this.
void checkTheList() {
    // The list is opened through the raw interfaces, not the object layer, so what
    // AddFirewallException wrote is judged independently of the code under test.
    if (CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED) < 0) {
        check(false, "the test joins COM");
        return;
    }
    {
        CLSID managerType{};
        Com<INetFwMgr> manager;
        Com<INetFwPolicy> policy;
        Com<INetFwProfile> profile;
        Com<INetFwAuthorizedApplications> list;
        // The && chain stops at the first failing step, so no empty holder is ever called through.
        const bool opened =
            CLSIDFromProgID(L"HNetCfg.FwMgr", &managerType) >= 0 &&
            CoCreateInstance(managerType, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER,
                             __uuidof(INetFwMgr), manager.receiveVoid()) >= 0 &&
            manager->get_LocalPolicy(policy.receive()) >= 0 &&
            policy->get_CurrentProfile(profile.receive()) >= 0 &&
            profile->get_AuthorizedApplications(list.receive()) >= 0;
        check(opened, "the list is opened through INetFwMgr");
        if (opened) {
            const Bstr path(kPath);
            const Bstr neverAdded(kNeverAdded);
            // The count, the enumerator and the absent look-up are all taken before anything is
            // added. The count is the baseline for every later size check.
            long countBefore = -1;
            const HRESULT counted = list->get_Count(&countBefore);
            Com<IUnknown> enumerator;
            const HRESULT enumerated = list->get__NewEnum(enumerator.receive());
            Com<INetFwAuthorizedApplication> absent;
            const HRESULT lookedUp = list->Item(neverAdded.get(), absent.receive());

            // If Item succeeds for a path never added, a successful Item cannot prove an entry
            // exists. The add, look-up and remove sequence is then skipped and only gaps are
            // printed.
            if (lookedUp >= 0) {
                Bstr absentPath;
                // The result is not checked: absentPath was nulled by receive(), so a failing call
                // simply reads as NULL.
                absent->get_ProcessImageFileName(absentPath.receive());
                gap("INetFwAuthorizedApplications::Item(a path never added)", lookedUp,
                    absentPath.get() == nullptr
                        ? "hands out a new blank application (ProcessImageFileName NULL) for "
                          "any path, so Item cannot tell whether an entry exists"
                        : "hands out an application for a path never added");
                gap("INetFwAuthorizedApplications::get_Count", counted,
                    counted < 0 ? "not implemented" : "answers");
                gap("INetFwAuthorizedApplications::get__NewEnum", enumerated,
                    enumerated < 0 ? "not implemented" : "answers");
                gap("INetFwAuthorizedApplications::Add / Remove", S_OK,
                    "succeed without keeping a list; entries cannot be checked");
            } else {
                // Here Item fails for absent paths, so its success and failure around the add and
                // remove show the entry's presence.
                modFIREWALL::AddFirewallException(kName, kPath);
                Com<INetFwAuthorizedApplication> entry;
                check(list->Item(path.get(), entry.receive()) == S_OK, "the entry is there");
                if (entry.get() != nullptr) {
                    Bstr name;
                    Bstr remote;
                    NET_FW_IP_VERSION version = NET_FW_IP_VERSION_MAX;
                    NET_FW_SCOPE scope = NET_FW_SCOPE_MAX;
                    VARIANT_BOOL enabled = VARIANT_FALSE;
                    check(entry->get_Name(name.receive()) == S_OK && name.equals(kName),
                          "the entry carries the name");
                    check(
                        entry->get_IpVersion(&version) == S_OK && version == NET_FW_IP_VERSION_ANY,
                        "the entry is for any IP version");
                    check(
                        entry->get_RemoteAddresses(remote.receive()) == S_OK && remote.equals(u"*"),
                        "the entry admits every remote address");
                    check(entry->get_Scope(&scope) == S_OK && scope == NET_FW_SCOPE_ALL,
                          "the entry is for all networks");
                    check(entry->get_Enabled(&enabled) == S_OK && enabled == VARIANT_TRUE,
                          "the entry is enabled");
                }
                long countAdded = -1;
                // The size is checked only if the first get_Count worked. For example, 4 entries
                // before must become 5.
                if (counted >= 0 && list->get_Count(&countAdded) >= 0) {
                    check(countAdded == countBefore + 1, "the list grew by one");
                }
                entry.reset();
                modFIREWALL::RemoveFirewallException(kPath);
                // After removal, Item must fail for the same path that succeeded above.
                check(list->Item(path.get(), entry.receive()) < 0, "the entry is gone");
                long countAfter = -1;
                if (counted >= 0 && list->get_Count(&countAfter) >= 0) {
                    check(countAfter == countBefore, "the list is as it was");
                }
                // Removing an entry that was never there must leave the count unchanged, for
                // example 4 stays 4.
                modFIREWALL::RemoveFirewallException(kNeverAdded);
                long countAbsent = -1;
                if (counted >= 0 && list->get_Count(&countAbsent) >= 0) {
                    check(countAbsent == countBefore, "removing an absent entry changes nothing");
                }
            }
        }
    }
    // This balances the join above. The inner block has already closed, so every Com holder is
    // released before COM is left.
    CoUninitialize();
}

}  // namespace

int main() {
    const bool wine = runningUnderWine();
    const char *allowed = std::getenv("KAVREL_FIREWALL_TEST_ON_WINDOWS");
    // Under Wine the list lives in a throwaway prefix. On Windows it is the machine's own list, so
    // the test runs only when the variable is exactly "1".
    if (!wine && (allowed == nullptr || std::strcmp(allowed, "1") != 0)) {
        std::printf("skipped: not under Wine and KAVREL_FIREWALL_TEST_ON_WINDOWS is not 1\n");
        // The run ends with 77 and the "skipped" line, which keeps a skip apart from a pass (0)
        // and a failure (1).
        return 77;
    }
    // This check runs first, while the thread is still outside COM, which its first check needs.
    checkApartmentsAreLeftAsFound();
    checkTheLayerReachesTheObjects(wine);
    checkTheApplicationWritten(wine);
    checkTheList();
    std::printf("%d failed\n", failures);
    // Gaps do not affect the exit code; only FAIL lines do.
    return failures == 0 ? 0 : 1;
}
