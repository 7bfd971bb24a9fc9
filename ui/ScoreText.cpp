#include "ui/ScoreText.h"

#include <QLocale>

#include "ui/DialogSupport.h"

namespace {

QLocale LanguageLocale() {
    return QLocale(Text(u"LANG_LOCALE"));
}

QString Decimal(std::uint64_t scaled, int decimals, std::uint64_t scale) {
    const QLocale locale = LanguageLocale();
    QString whole = locale.toString(static_cast<qulonglong>(scaled / scale));
    QString part = QString::number(scaled % scale).rightJustified(decimals, QLatin1Char('0'));
    return whole + locale.decimalPoint() + part;
}

}  // namespace

QString SecondsText(std::uint64_t milliseconds) {
    return Text(u"SCORE_SECONDS").arg(Decimal(milliseconds, 3, 1000));
}

QString RateText(std::uint64_t thousandths) {
    return Decimal(thousandths, 3, 1000);
}

QString TenthsPercentText(std::uint32_t tenths) {
    return Text(u"SCORE_PERCENT").arg(Decimal(tenths, 1, 10));
}

QString PercentText(std::uint32_t percent) {
    return Text(u"SCORE_PERCENT").arg(LanguageLocale().toString(percent));
}

QString NoValueText() {
    return QStringLiteral("\u2013");
}
