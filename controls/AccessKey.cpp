/*
 * Reads the access key a caption marks with "&" and the text the caption shows. A single "&" marks
 * the next character; "&&" stands for one literal ampersand.
 */
#include "AccessKey.h"

namespace kavrel {

QChar accessKeyOf(const QString &caption) {
    if (caption.size() < 2) {
        return {};
    }
    const qsizetype p = caption.indexOf(u'&');
    if (p < 0 || p == caption.size() - 1) {
        return {};
    }
    if (caption[p + 1] != u'&') {
        return caption[p + 1].toLower();
    }
    // "&&" shows an ampersand; the key can only come from the next group.
    const qsizetype q = caption.indexOf(u'&', p + 2);
    // Example: "A&&&B" gives p = 1 and q = 3, so the key is b. "&&x" has no second "&", so it
    // gives a null QChar.
    if (q < 0 || q == caption.size() - 1 || caption[q + 1] == u'&') {
        return {};
    }
    return caption[q + 1].toLower();
}

QString withoutMnemonics(const QString &caption) {
    QString shown;
    shown.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // A single "&" is dropped and the next character is kept whatever it is, so "&&" yields
        // "&". A trailing "&" is dropped.
        if (caption[i] == u'&') {
            ++i;
            if (i == caption.size()) {
                break;
            }
        }
        shown += caption[i];
    }
    return shown;
}

}  // namespace kavrel
