/*
 * Connects to WMI's root\cimv2 namespace over COM, runs WQL queries and turns each returned object
 * into a row mapping property names to UTF-8 text. connect initialises the COM apartment, creates
 * a locator and keeps the resulting services pointer. query needs that pointer and returns nullopt
 * without it. disconnect releases the pointer, and undoes COM initialisation only when connect's
 * own call succeeded. BSTRs and COM objects are owned by unique_ptr deleters, and VARIANT values
 * become text through textOf.
 */
#include "WmiSysInfoSource.h"

// clang-format off
#include <windows.h>
#include <oleauto.h>
#include <wbemidl.h>
// clang-format on

#include <memory>
#include <string>

#include "PlatformSource.h"

namespace kavrel::sysinfo {

namespace {

// After the moniker's "!": the local machine, namespace root\cimv2.
constexpr wchar_t kNamespace[] = L"\\\\.\\root\\cimv2";

// A BSTR must be freed with SysFreeString, not delete, so Bstr ties that call to scope exit.
struct BstrDeleter {
    void operator()(wchar_t *text) const { SysFreeString(text); }
};
using Bstr = std::unique_ptr<wchar_t, BstrDeleter>;

template <typename Interface>
struct ComReleaser {
    // Each early return in connect and query then drops exactly one COM reference.
    void operator()(Interface *object) const { object->Release(); }
};
template <typename Interface>
using ComPtr = std::unique_ptr<Interface, ComReleaser<Interface>>;

Bstr toBstr(std::string_view utf8) {
    const int size = static_cast<int>(utf8.size());
    // A first call with no buffer measures the UTF-16 length, SysAllocStringLen allocates it, and
    // a second call fills it; empty input gives a length of 0 and an empty BSTR.
    const int wide = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    Bstr text(SysAllocStringLen(nullptr, static_cast<UINT>(wide)));
    if (text && wide > 0) {
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, text.get(), wide);
    }
    return text;
}

std::string toUtf8(const wchar_t *text, UINT length) {
    if (!text || length == 0) {
        return {};
    }
    const int size = static_cast<int>(length);
    // The same measure-then-fill pattern; the length is passed explicitly, so no terminator byte
    // lands in the result.
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, text, size, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0) {
        return {};
    }
    std::string result(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, size, result.data(), bytes, nullptr, nullptr);
    return result;
}

std::string toUtf8(BSTR text) {
    // SysStringLen of a null BSTR is 0, so a null text yields an empty string.
    return toUtf8(text, SysStringLen(text));
}

// An array's first element, as a read with element index 0 gives it.
PropertyValue firstElementText(SAFEARRAY *array) {
    LONG lower = 0;
    LONG upper = -1;
    // Only a one-dimensional, non-empty array is read, and its first element sits at the lower
    // bound, which need not be 0.
    if (!array || SafeArrayGetDim(array) != 1 || FAILED(SafeArrayGetLBound(array, 1, &lower)) ||
        FAILED(SafeArrayGetUBound(array, 1, &upper)) || upper < lower) {
        return std::nullopt;
    }
    BSTR element = nullptr;
    if (FAILED(SafeArrayGetElement(array, &lower, &element))) {
        return std::nullopt;
    }
    std::string text = toUtf8(element);
    // SafeArrayGetElement hands back a copy of the BSTR, which is freed here.
    SysFreeString(element);
    return text;
}

PropertyValue textOf(VARIANT &value) {
    if (V_VT(&value) == VT_NULL || V_VT(&value) == VT_EMPTY) {
        return std::nullopt;
    }
    if (V_VT(&value) == VT_BSTR) {
        return toUtf8(V_BSTR(&value));
    }
    if (V_VT(&value) == (VT_ARRAY | VT_BSTR)) {
        return firstElementText(V_ARRAY(&value));
    }
    VARIANT converted;
    VariantInit(&converted);
    // Numbers and other types are converted with the invariant locale, so the text does not depend
    // on user settings; for example, a VT_I4 of 8 becomes "8".
    if (FAILED(VariantChangeTypeEx(&converted, &value, LOCALE_INVARIANT, 0, VT_BSTR))) {
        return std::nullopt;
    }
    std::string text = toUtf8(V_BSTR(&converted));
    VariantClear(&converted);
    return text;
}

// Every property of the item except WMI's own system properties ("__CLASS" and kin).
QueryRow readRow(IWbemClassObject &item) {
    QueryRow row;
    if (FAILED(item.BeginEnumeration(WBEM_FLAG_NONSYSTEM_ONLY))) {
        return row;
    }
    for (;;) {
        BSTR name = nullptr;
        VARIANT value;
        VariantInit(&value);
        if (item.Next(0, &name, &value, nullptr, nullptr) != WBEM_S_NO_ERROR) {
            break;
        }
        // Null and empty values are kept as nullopt, so the property name is still present in the
        // row.
        row[toUtf8(name)] = textOf(value);
        SysFreeString(name);
        VariantClear(&value);
    }
    item.EndEnumeration();
    return row;
}

}  // namespace

WmiSysInfoSource::~WmiSysInfoSource() {
    disconnect();
}

bool WmiSysInfoSource::connect() {
    // Disconnecting first lets connect be repeated without leaking an earlier services pointer or
    // COM initialisation.
    disconnect();
    const HRESULT init = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // A thread already in the multithreaded apartment can use COM as it is.
    if (FAILED(init) && init != RPC_E_CHANGED_MODE) {
        return false;
    }
    // True for both S_OK and S_FALSE, each of which needs one matching CoUninitialize; false after
    // RPC_E_CHANGED_MODE.
    comInitialized_ = SUCCEEDED(init);

    IWbemLocator *rawLocator = nullptr;
    if (FAILED(CoCreateInstance(CLSID_WbemLocator, nullptr, CLSCTX_INPROC_SERVER, IID_IWbemLocator,
                                reinterpret_cast<void **>(&rawLocator)))) {
        disconnect();
        return false;
    }
    const ComPtr<IWbemLocator> locator(rawLocator);
    const Bstr path(SysAllocString(kNamespace));
    if (!path || FAILED(locator->ConnectServer(path.get(), nullptr, nullptr, nullptr, 0, nullptr,
                                               nullptr, &services_))) {
        // Clears anything ConnectServer wrote on failure, so disconnect does not Release it.
        services_ = nullptr;
        disconnect();
        return false;
    }
    // Impersonation lets the service act as the caller; the queries may still work
    // without it, so a refusal here is not a failure.
    CoSetProxyBlanket(services_, RPC_C_AUTHN_WINNT, RPC_C_AUTHZ_NONE, nullptr,
                      RPC_C_AUTHN_LEVEL_CALL, RPC_C_IMP_LEVEL_IMPERSONATE, nullptr, EOAC_NONE);
    return true;
}

std::optional<QueryRows> WmiSysInfoSource::query(std::string_view wql) {
    if (!services_) {
        return std::nullopt;
    }
    const Bstr language(SysAllocString(L"WQL"));
    const Bstr text = toBstr(wql);
    IEnumWbemClassObject *rawItems = nullptr;
    if (!language || !text ||
        FAILED(services_->ExecQuery(language.get(), text.get(), 0, nullptr, &rawItems)) ||
        !rawItems) {
        // A failed allocation or query gives nullopt, unlike a successful query that returns zero
        // rows.
        return std::nullopt;
    }
    const ComPtr<IEnumWbemClassObject> items(rawItems);
    QueryRows rows;
    for (;;) {
        IWbemClassObject *item = nullptr;
        ULONG returned = 0;
        // One object per call with no timeout; the end of the results comes back as a non-failing
        // status with returned set to 0.
        if (FAILED(items->Next(static_cast<LONG>(WBEM_INFINITE), 1, &item, &returned)) ||
            returned == 0 || !item) {
            break;
        }
        const ComPtr<IWbemClassObject> owned(item);
        rows.push_back(readRow(*item));
    }
    return rows;
}

void WmiSysInfoSource::disconnect() {
    if (services_) {
        services_->Release();
        services_ = nullptr;
    }
    // Both members are reset, so a second call, such as the destructor after an explicit
    // disconnect, does nothing.
    if (comInitialized_) {
        CoUninitialize();
        comInitialized_ = false;
    }
}

// The returned source is unconnected; callers must call connect before query.
std::unique_ptr<SysInfoSource> makePlatformSource() {
    return std::make_unique<WmiSysInfoSource>();
}

}  // namespace kavrel::sysinfo
