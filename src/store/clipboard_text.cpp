#include "store/clipboard_text.h"

namespace zadariv {

cp932::Encoded clipboardToBoxText(const QString& text)
{
    QString crlf;
    crlf.reserve(text.size() + text.count(QLatin1Char('\n')));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\n') && (i == 0 || text[i - 1] != QLatin1Char('\r')))
            crlf += QLatin1Char('\r');
        crlf += c;
    }
    return cp932::encode(crlf);
}

QString boxTextToClipboard(std::string_view bytes)
{
    // CR and LF never occur inside a decoded character, so the line ends can be
    // rewritten after decoding.
    const QString text = cp932::decode(bytes);
    QString lf;
    lf.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\r')) {
            lf += QLatin1Char('\n');
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
        } else {
            lf += c;
        }
    }
    return lf;
}

} // namespace zadariv
