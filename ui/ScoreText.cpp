#include "ui/ScoreText.h"

#include "ui/DialogSupport.h"

namespace {

// The digits as they stand, with the decimal mark of the language's own file:
// a mark that the language and Qt's idea of its locale disagree on is the
// language's.
QString Decimal(std::uint64_t scaled, int decimals, std::uint64_t scale) {
    const QString whole = QString::number(static_cast<qulonglong>(scaled / scale));
    const QString part = QString::number(static_cast<qulonglong>(scaled % scale))
                             .rightJustified(decimals, QLatin1Char('0'));
    return whole + Text(u"DECIMAL_MARK") + part;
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
    return Text(u"SCORE_PERCENT").arg(QString::number(percent));
}

QString NoValueText() {
    return QStringLiteral("\u2013");
}
