#include "gui/export/PlannerPdf.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <string_view>

#include "core/files/SafeWrite.h"
#include "core/holidays/SchoolHolidays.h"
#include "gui/look/Look.h"
#include "gui/look/QtText.h"
#include "gui/planner/PlannerPainter.h"

namespace datolino {
namespace {

constexpr int kDpi = 300;
constexpr qreal kMargin = 8;  // mm around the page

qreal Mm(qreal mm) { return mm * kDpi / 25.4; }

QFont Font(const QFont& family, qreal points, bool bold = false) {
    QFont font(family.family());
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

class PlannerPage {
public:
    PlannerPage(QPdfWriter& writer, const PlannerPdfContent& content, qreal scale)
        : writer_(writer), content_(content), painter_(&writer), scale_(scale) {
        width_ = writer.width();
        height_ = writer.height();
        const QFont arial = look::TextFont();
        titleFont_ = Font(arial, 14 * scale, true);
        legendFont_ = Font(arial, 6.5 * scale);
        titleHeight_ = QFontMetricsF(titleFont_, &writer).lineSpacing() * 1.3;
        legendLine_ = QFontMetricsF(legendFont_, &writer).lineSpacing();
    }

    void print() {
        // The legend's lines at the foot, the sheet between them and the title.
        const qreal legendHeight = legendLine_ * 3.4;
        const qreal captionWidth = Mm(6 * scale_), captionHeight = Mm(4.5 * scale_);
        const QSizeF cell((width_ - captionWidth) / 12, (height_ - titleHeight_ - captionHeight - legendHeight) / 31);
        const qreal unit = cell.width() / kPlannerCellWidth;
        const QFont arial = look::TextFont();
        const PlannerStyle style = MakePlannerStyle(Font(arial, 6 * scale_, true), Font(arial, 5.5 * scale_),
                                                    Font(arial, 4.5 * scale_), Font(arial, 7 * scale_, true), unit,
                                                    &writer_);
        drawTitle();
        const QPointF origin(captionWidth, titleHeight_ + captionHeight);
        for (unsigned month = 1; month <= 12; ++month)
            PaintMonthCaption(painter_, QRectF(origin.x() + (month - 1) * cell.width(), titleHeight_, cell.width(), captionHeight),
                              month, style);
        for (unsigned day = 1; day <= 31; ++day)
            PaintDayCaption(painter_, QRectF(0, origin.y() + (day - 1) * cell.height(), captionWidth, cell.height()), day,
                            style);
        const PlannerSheet sheet{content_.planner, content_.calendar, style, origin, cell};
        sheet.Paint(painter_, QRectF(0, 0, width_, height_), std::nullopt, std::nullopt);
        drawLegend(origin.y() + 31 * cell.height() + legendLine_ * 0.4, unit);
    }

private:
    void drawTitle() {
        painter_.setPen(Qt::black);
        painter_.setFont(titleFont_);
        const QRectF line(0, 0, width_, titleHeight_);
        painter_.drawText(line, Qt::AlignLeft | Qt::AlignTop,
                          QStringLiteral("Jahresplaner %1").arg(Q(FourDigitYear(content_.planner.Year()))));
        painter_.drawText(line, Qt::AlignRight | Qt::AlignTop, content_.regionName);
    }

    // One line of colour keys, then the state, the calendars and the file, then the data's source.
    void drawLegend(qreal top, qreal unit) {
        namespace colours = planner_colours;
        painter_.setFont(legendFont_);
        const QFontMetricsF metrics(legendFont_, &writer_);
        const qreal swatch = legendLine_ * 0.7;
        qreal x = 0;
        auto key = [&](const QColor& colour, qreal swatchWidth, const QString& text) {
            painter_.fillRect(QRectF(x, top + (legendLine_ - swatch) / 2, swatchWidth, swatch), colour);
            x += swatchWidth + metrics.horizontalAdvance(QLatin1Char(' '));
            painter_.setPen(Qt::black);
            painter_.drawText(QRectF(x, top, width_ - x, legendLine_), Qt::AlignLeft | Qt::AlignVCenter, text);
            x += metrics.horizontalAdvance(text) + Mm(5);
        };
        key(colours::kWeekend, swatch, QStringLiteral("Samstag und Sonntag"));
        key(colours::kDayOff, swatch, QStringLiteral("arbeitsfrei in ") + content_.regionName);
        key(colours::kSchoolHoliday, 4 * unit, QStringLiteral("Schulferien"));
        key(colours::Bar(0), 3 * unit, QStringLiteral("mehrtägiger Eintrag (bis zu drei je Tag, dann „+N“)"));
        key(colours::kMissing, swatch, QStringLiteral("kein Tag"));

        QString about = QStringLiteral("Bundesland: %1 · Kalender: %2 · Datei: %3")
                            .arg(content_.regionName, content_.calendarCaption, content_.fileName);
        if (!content_.note.isEmpty()) about += QStringLiteral(" · ") + content_.note;
        painter_.drawText(QRectF(0, top + legendLine_, width_, legendLine_), Qt::AlignLeft | Qt::AlignVCenter, about);
        painter_.drawText(QRectF(0, top + 2 * legendLine_, width_, legendLine_), Qt::AlignLeft | Qt::AlignVCenter,
                          Q(kFerienAttribution));
    }

    QPdfWriter& writer_;
    const PlannerPdfContent& content_;
    QPainter painter_;
    qreal scale_;
    QFont titleFont_, legendFont_;
    qreal width_ = 0, height_ = 0, titleHeight_ = 0, legendLine_ = 0;
};

}  // namespace

QByteArray RenderPlannerPdf(const PlannerPdfContent& content, PlannerPaper paper) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(kDpi);
        const bool a3 = paper == PlannerPaper::A3;
        writer.setPageLayout(QPageLayout(QPageSize(a3 ? QPageSize::A3 : QPageSize::A4), QPageLayout::Landscape,
                                         QMarginsF(kMargin, kMargin, kMargin, kMargin), QPageLayout::Millimeter));
        writer.setTitle(QStringLiteral("Jahresplaner %1 – %2").arg(Q(FourDigitYear(content.planner.Year())), content.fileName));
        writer.setCreator(QStringLiteral("Datolino"));
        // A3 is A4 with every length times the square root of 2; the letters grow a little less,
        // so that its cells hold more lines.
        PlannerPage page(writer, content, a3 ? 1.2 : 1.0);
        page.print();
    }
    return bytes;
}

void SavePlannerPdf(const PlannerPdfContent& content, PlannerPaper paper, const std::filesystem::path& target,
                    const std::filesystem::path& openedFile) {
    const QByteArray bytes = RenderPlannerPdf(content, paper);
    WriteFileSafely(target, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), openedFile);
}

}  // namespace datolino
