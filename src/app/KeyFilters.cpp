#include "KeyFilters.h"

#include <QChar>

namespace opd::app {

namespace {

// Only the plain Latin letters are capitalised, as on the platform the codes come from.
char16_t asciiCapital(char16_t key) {
    return key >= u'a' && key <= u'z' ? char16_t(key - (u'a' - u'A')) : key;
}

} // namespace

char16_t AllowOnlyKeys(const QString& allowed, char16_t key) {
    const char16_t capital = asciiCapital(key);
    if (capital == backspaceKey || capital == tabKey || capital == enterKey || capital == escapeKey)
        return capital;
    return capital != 0 && allowed.contains(QChar(capital)) ? capital : 0;
}

char16_t NameKeyFilter(char16_t key) {
    if (key < 32)
        return key;
    const char16_t capital = QChar(key).toUpper().unicode();
    const bool letter = capital >= u'A' && capital <= u'Z';
    if (letter || capital == u'\u00D1' || capital == u',' || capital == u'-' || capital == u' ')
        return capital;
    return 0;
}

char16_t SafeQuoteKey(char16_t key) {
    if (key == u'\'')
        return u'`';
    return asciiCapital(key);
}

} // namespace opd::app
