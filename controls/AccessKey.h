// The access key a caption names with "&", as the caption's underline shows it.
#pragma once

#include <QChar>
#include <QString>

namespace kavrel {

// The lower-cased character after the first single "&", looking at no more than the
// first two ampersand groups; a null QChar when there is none ("&&" shows one "&").
QChar accessKeyOf(const QString &caption);

// The caption as it reads on screen: single "&" removed, "&&" shown as one "&".
QString withoutMnemonics(const QString &caption);

}  // namespace kavrel
