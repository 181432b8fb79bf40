#include "gui/support/GuiTest.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QProcess>
#include <QTimer>
#include <cstdlib>
#include <string_view>

#include "gui/reload/LiveReload.h"

namespace datolino::test {

void WhenModal(std::function<void(QWidget*)> answer) { WhenModal(nullptr, std::move(answer)); }

void WhenModal(const char* className, std::function<void(QWidget*)> answer) {
    auto* timer = new QTimer;
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, tries, className, answer = std::move(answer)] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || (className && !modal->inherits(className))) {
            if (++*tries > 500) {
                timer->deleteLater();
                ADD_FAILURE() << "no modal dialog appeared";
            }
            return;
        }
        timer->stop();
        timer->deleteLater();
        answer(modal);
    });
    timer->start(10);
}

QDateTime TestNow() { return QDateTime(QDate(2026, 12, 13), QTime(18, 5)); }

MainWindowFixture::MainWindowFixture() {
    window = std::make_unique<MainWindow>(QString::fromStdString((dir.path() / "Datolino.ini").string()));
    window->session().setClock(&TestNow);
    window->session().setMessageSink([this](const QString& text) { messages << text; });
    // A file changed by a test is read again at once: tests wait for that, not for a user's pause.
    window->findChild<LiveReload*>()->setQuietPeriod(20);
    Year().showYear(2026, Day(2026, 12, 13));
    window->show();
    QApplication::processEvents();
}

MainWindowFixture::~MainWindowFixture() = default;

void MainWindowFixture::Open(const std::string& text, const std::string& name) {
    window->openFileGuarded(QString::fromStdString(dir.Write(name, text).string()));
    QApplication::processEvents();
}

void MainWindowFixture::Choose(const char* name, int index) const {
    QComboBox* box = Combo(name);
    box->setCurrentIndex(index);
    Q_EMIT box->activated(index);
}

bool HasPixelNear(const QImage& image, const QRect& rect, const QColor& colour) {
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) < 60 && std::abs(c.green() - colour.green()) < 60 &&
                std::abs(c.blue() - colour.blue()) < 60)
                return true;
        }
    return false;
}

std::string PopplerOutput(const char* tool, const std::filesystem::path& pdf) {
    QStringList arguments{QString::fromStdString(pdf.string())};
    if (std::string_view(tool) == "pdftotext") arguments << QStringLiteral("-");
    QProcess run;
    run.start(QString::fromLatin1(tool), arguments);
    EXPECT_TRUE(run.waitForFinished(30000)) << tool;
    EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
    return run.readAllStandardOutput().toStdString();
}

QString CellText(const QWidget* view, int row, int column) {
    const auto* v = qobject_cast<const QAbstractItemView*>(view);
    return v->model()->index(row, column).data().toString();
}

}  // namespace datolino::test
