// The product's and the maker's names and addresses, defined once for every window.
#pragma once

#include <QString>

#include "KavrelVersion.h"

namespace kavrel::product {

inline QString fileDescription() {
    return QStringLiteral(KAVREL_FILE_DESCRIPTION);
}
inline QString makerName() {
    return QStringLiteral(KAVREL_COMPANY_NAME);
}
inline QString productPage() {
    return QStringLiteral(KAVREL_PRODUCT_PAGE);
}
inline QString website() {
    return QStringLiteral(KAVREL_WEBSITE);
}
inline QString supportMail() {
    return QStringLiteral(KAVREL_SUPPORT_MAIL);
}

}  // namespace kavrel::product
