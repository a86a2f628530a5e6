// The firewall's automation objects over COM, created by their ProgIDs and driven late-bound
// through IDispatch by member name, so values go in as the VARIANT types the callers chose.
#include <objbase.h>
#include <oleauto.h>

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

#include "ComFirewallObjects.h"
#include "FirewallObjects.h"

namespace kavrel::firewall {

namespace {

// Text goes to COM as OLECHAR through reinterpret_cast, which holds only while the two character
// types are the same size.
static_assert(sizeof(OLECHAR) == sizeof(char16_t));

// Dispatch holds one reference to an automation object.
class Dispatch {
public:
    Dispatch() = default;
    explicit Dispatch(IDispatch *object) noexcept : object_(object) {}
    // Moving empties the source, so exactly one Dispatch releases the object; with assignment
    // deleted, a held reference is never overwritten unreleased.
    Dispatch(Dispatch &&other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    Dispatch &operator=(Dispatch &&) = delete;
    ~Dispatch() {
        if (object_ != nullptr) {
            object_->Release();
        }
    }
    IDispatch *get() const noexcept { return object_; }
    // Gives CoCreateInstance the slot for a new reference; it is used only on an empty Dispatch,
    // since anything already there would be overwritten without Release.
    IDispatch **receive() noexcept { return &object_; }

private:
    IDispatch *object_ = nullptr;
};

// Variant clears itself, releasing any string or object it holds.
class Variant {
public:
    // VariantInit sets the type to VT_EMPTY, so VariantClear in the destructor does nothing to a
    // value that was never filled.
    Variant() noexcept { VariantInit(&value_); }
    Variant(const Variant &) = delete;
    Variant &operator=(const Variant &) = delete;
    ~Variant() { VariantClear(&value_); }
    VARIANT *get() noexcept { return &value_; }

    // Hands over the object held, if the value is one.
    Dispatch takeDispatch() noexcept {
        IDispatch *object = nullptr;
        // Resetting the type to VT_EMPTY moves the reference into the Dispatch, so VariantClear
        // leaves the object alone; any other type stays and is cleared with the Variant, and the
        // caller gets an empty Dispatch.
        if (value_.vt == VT_DISPATCH) {
            object = value_.pdispVal;
            value_.vt = VT_EMPTY;
        }
        return Dispatch(object);
    }

private:
    VARIANT value_;
};

// Copies the text, counted by length, into a new BSTR that the caller owns; null characters inside
// it are kept. A null result means the allocation failed.
BSTR allocString(std::u16string_view text) noexcept {
    return SysAllocStringLen(reinterpret_cast<const OLECHAR *>(text.data()),
                             static_cast<UINT>(text.size()));
}

// Calls a member by name: flags says whether it is read, written or called; arguments
// are in the order IDispatch wants them (last first).
bool invoke(IDispatch *object, std::u16string_view name, WORD flags, VARIANT *arguments, UINT count,
            VARIANT *result) noexcept {
    const std::u16string spelled(name);  // GetIDsOfNames wants a terminated string
    LPOLESTR names[] = {const_cast<LPOLESTR>(reinterpret_cast<const OLECHAR *>(spelled.c_str()))};
    DISPID member = DISPID_UNKNOWN;
    // Failing HRESULTs are negative, so < 0 is FAILED; an unknown member name ends the call here.
    if (object->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &member) < 0) {
        return false;
    }
    DISPID propertyPut = DISPID_PROPERTYPUT;
    DISPPARAMS parameters{};
    parameters.rgvarg = arguments;
    parameters.cArgs = count;
    // A property write must mark its single argument as DISPID_PROPERTYPUT; reads and method calls
    // pass their arguments by position. propertyPut stays on the stack until Invoke returns.
    if (flags == DISPATCH_PROPERTYPUT) {
        parameters.rgdispidNamedArgs = &propertyPut;
        parameters.cNamedArgs = 1;
    }
    return object->Invoke(member, IID_NULL, LOCALE_USER_DEFAULT, flags, &parameters, result,
                          nullptr, nullptr) >= 0;
}

Dispatch readObject(IDispatch *object, std::u16string_view property) noexcept {
    Variant result;
    // The value comes back in result; only an object is kept, and anything else is cleared when
    // result goes out of scope.
    if (!invoke(object, property, DISPATCH_PROPERTYGET, nullptr, 0, result.get())) {
        return Dispatch();
    }
    return result.takeDispatch();
}

Dispatch createByProgId(const wchar_t *progId) noexcept {
    CLSID type{};
    Dispatch object;
    // The ProgID is resolved to its CLSID, and the object is created in-process or in a local
    // server and asked for IDispatch at once; either failure gives an empty Dispatch.
    if (CLSIDFromProgID(progId, &type) < 0 ||
        CoCreateInstance(type, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, IID_IDispatch,
                         reinterpret_cast<void **>(object.receive())) < 0) {
        return Dispatch();
    }
    return object;
}

class ComAuthorizedApplication final : public FwAuthorizedApplication {
public:
    explicit ComAuthorizedApplication(Dispatch object) noexcept : object_(std::move(object)) {}
    IDispatch *object() const noexcept { return object_.get(); }

    bool Put(std::u16string_view property, const Value &value) override {
        Variant argument;
        VARIANT *raw = argument.get();
        // The Value's alternative chooses the VARIANT type: text becomes VT_BSTR, std::int16_t
        // becomes VT_I2 and bool becomes VT_BOOL, whose true is VARIANT_TRUE (all bits set) rather
        // than 1.
        std::visit(
            [raw](const auto &held) {
                using Held = std::decay_t<decltype(held)>;
                if constexpr (std::is_same_v<Held, std::u16string>) {
                    raw->vt = VT_BSTR;
                    raw->bstrVal = allocString(held);
                } else if constexpr (std::is_same_v<Held, std::int16_t>) {
                    raw->vt = VT_I2;
                    raw->iVal = held;
                } else {
                    raw->vt = VT_BOOL;
                    raw->boolVal = held ? VARIANT_TRUE : VARIANT_FALSE;
                }
            },
            value);
        // A string whose BSTR could not be allocated is never sent; clearing the Variant then
        // frees a null BSTR, which does nothing.
        if (raw->vt == VT_BSTR && raw->bstrVal == nullptr) {
            return false;
        }
        return invoke(object_.get(), property, DISPATCH_PROPERTYPUT, raw, 1, nullptr);
    }

private:
    Dispatch object_;
};

class ComAuthorizedApplications final : public FwAuthorizedApplications {
public:
    explicit ComAuthorizedApplications(Dispatch object) noexcept : object_(std::move(object)) {}

    bool Add(FwAuthorizedApplication &application) override {
        // Only an application from this platform's factory has an automation object; any other is
        // refused with false.
        IDispatch *added = AutomationObjectOf(application);
        if (added == nullptr) {
            return false;
        }
        // A plain VARIANT that is never cleared, so the borrowed object is not released here;
        // result takes whatever Add returns and clears it.
        VARIANT argument;
        VariantInit(&argument);
        argument.vt = VT_DISPATCH;
        argument.pdispVal = added;  // borrowed: the application keeps its own reference
        Variant result;
        return invoke(object_.get(), u"Add", DISPATCH_METHOD, &argument, 1, result.get());
    }

    bool Remove(std::u16string_view imageFileName) override {
        Variant argument;
        argument.get()->vt = VT_BSTR;
        argument.get()->bstrVal = allocString(imageFileName);
        // If the BSTR cannot be allocated, Remove is never called and the answer is false.
        if (argument.get()->bstrVal == nullptr) {
            return false;
        }
        Variant result;
        return invoke(object_.get(), u"Remove", DISPATCH_METHOD, argument.get(), 1, result.get());
    }

private:
    Dispatch object_;
};

class ComProfile final : public FwProfile {
public:
    explicit ComProfile(Dispatch object) noexcept : object_(std::move(object)) {}
    std::unique_ptr<FwAuthorizedApplications> AuthorizedApplications() override {
        // Each level is read as a property of the level above, and a wrapper is made only when an
        // object came back, so callers see nullptr rather than an empty wrapper; ComPolicy and
        // ComManager do the same.
        Dispatch collection = readObject(object_.get(), u"AuthorizedApplications");
        if (collection.get() == nullptr) {
            return nullptr;
        }
        return std::make_unique<ComAuthorizedApplications>(std::move(collection));
    }

private:
    Dispatch object_;
};

class ComPolicy final : public FwPolicy {
public:
    explicit ComPolicy(Dispatch object) noexcept : object_(std::move(object)) {}
    std::unique_ptr<FwProfile> CurrentProfile() override {
        Dispatch profile = readObject(object_.get(), u"CurrentProfile");
        if (profile.get() == nullptr) {
            return nullptr;
        }
        return std::make_unique<ComProfile>(std::move(profile));
    }

private:
    Dispatch object_;
};

class ComManager final : public FwManager {
public:
    explicit ComManager(Dispatch object) noexcept : object_(std::move(object)) {}
    std::unique_ptr<FwPolicy> LocalPolicy() override {
        Dispatch policy = readObject(object_.get(), u"LocalPolicy");
        if (policy.get() == nullptr) {
            return nullptr;
        }
        return std::make_unique<ComPolicy>(std::move(policy));
    }

private:
    Dispatch object_;
};

// ComFirewallObjects joins COM for its lifetime. A thread already in another apartment
// keeps it; COM is then left as the caller set it up.
class ComFirewallObjects final : public FwObjectFactory {
public:
    // CoInitialize returns S_OK, or S_FALSE on a thread already in a single-threaded apartment;
    // both count as joined and must be matched by CoUninitialize. RPC_E_CHANGED_MODE is negative,
    // so joined_ stays false.
    ComFirewallObjects() noexcept : joined_(CoInitialize(nullptr) >= 0) {}
    ComFirewallObjects(const ComFirewallObjects &) = delete;
    ComFirewallObjects &operator=(const ComFirewallObjects &) = delete;
    // Runs after every object the factory made has been released, so COM is still initialised
    // while they release.
    ~ComFirewallObjects() override {
        if (joined_) {
            CoUninitialize();
        }
    }

    std::unique_ptr<FwManager> CreateManager() override {
        Dispatch manager = createByProgId(L"HNetCfg.FwMgr");
        if (manager.get() == nullptr) {
            return nullptr;
        }
        return std::make_unique<ComManager>(std::move(manager));
    }

    std::unique_ptr<FwAuthorizedApplication> CreateAuthorizedApplication() override {
        Dispatch application = createByProgId(L"HNetCfg.FwAuthorizedApplication");
        if (application.get() == nullptr) {
            return nullptr;
        }
        return std::make_unique<ComAuthorizedApplication>(std::move(application));
    }

private:
    bool joined_;
};

}  // namespace

IDispatch *AutomationObjectOf(FwAuthorizedApplication &application) noexcept {
    // dynamic_cast tells this factory's applications from any other implementation; the pointer
    // returned stays owned by the application's Dispatch.
    const auto *ours = dynamic_cast<ComAuthorizedApplication *>(&application);
    return ours != nullptr ? ours->object() : nullptr;
}

// Each call makes a new factory, and with it a new CoInitialize that the factory's destructor
// balances.
std::unique_ptr<FwObjectFactory> MakePlatformFirewallObjects() {
    return std::make_unique<ComFirewallObjects>();
}

}  // namespace kavrel::firewall
