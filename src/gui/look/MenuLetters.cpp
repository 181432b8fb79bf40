#include "gui/look/MenuLetters.h"

#include <QSet>

namespace datolino::look {

QStringList WithMenuLetters(const QStringList& names) {
    QSet<QChar> taken;
    QStringList marked;
    for (const QString& name : names) {
        auto free = [&](qsizetype i) { return name[i].isLetter() && !taken.contains(name[i].toLower()); };
        qsizetype at = -1;
        for (qsizetype i = 0; i < name.size() && at < 0; ++i)
            if ((i == 0 || !name[i - 1].isLetter()) && free(i)) at = i;
        for (qsizetype i = 0; i < name.size() && at < 0; ++i)
            if (free(i)) at = i;
        QString text = name;
        text.replace(QLatin1Char('&'), QStringLiteral("&&"));
        if (at >= 0) {
            taken.insert(name[at].toLower());
            text.insert(at + name.left(at).count(QLatin1Char('&')), QLatin1Char('&'));
        }
        marked << text;
    }
    return marked;
}

}  // namespace datolino::look
