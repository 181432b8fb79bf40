#include "gui/export/YearPdf.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <string_view>
#include <vector>

#include "core/files/SafeWrite.h"
#include "core/daytexts/Agenda.h"
#include "core/daytexts/YearRowView.h"
#include "gui/look/Look.h"
#include "gui/look/QtText.h"

namespace datolino {
namespace {

constexpr int kDpi = 300;
constexpr std::size_t kMaxEntriesPerDay = 12;

// One day as printed: its label, the texts of the entry column and whether it is red.
struct DayBlock {
    unsigned month = 0;
    QString label;
    bool marked = false;
    QString holiday;
    std::vector<QString> entries;
    std::size_t more = 0;  // entries beyond the first twelve

    int rows() const {
        const std::size_t rows = (holiday.isEmpty() ? 0 : 1) + entries.size() + (more ? 1 : 0);
        return static_cast<int>(std::max<std::size_t>(rows, 1));
    }
};

std::vector<DayBlock> DescribeDays(const YearPdfContent& c) {
    std::vector<DayBlock> days(static_cast<std::size_t>(c.list.RowCount()));
    const HolidayYear holidays(c.list.year);
    for (int row = 0; row < c.list.RowCount(); ++row) {
        DayBlock& day = days[static_cast<std::size_t>(row)];
        const Day date = c.list.DateOfRow(row);
        day.month = date.Month();
        // The year view's rule for the label and the red date; the holiday name is printed on
        // every day, since the entries no longer hide it.
        const DayLook look = DescribeDay(date, holidays, c.region);
        day.label = Q(look.label);
        day.marked = look.marked;
        day.holiday = Q(look.holiday);
        // On paper a day reads as a timetable: by start time, all-day entries first.
        const std::vector<DayEntry> entries = ByStartTime(c.calendar, DayEntries(c.list, row));
        const std::size_t shown = std::min(entries.size(), kMaxEntriesPerDay);
        day.entries.reserve(shown);
        for (std::size_t i = 0; i < shown; ++i) day.entries.push_back(Q(PrintedEntryText(c.calendar, entries[i])));
        day.more = entries.size() - shown;
    }
    return days;
}

// What goes into a column: a month's heading or a day.
struct Block {
    const DayBlock* day = nullptr;  // nothing: the heading of Month
    unsigned month = 0;
};

class PdfPainter {
public:
    PdfPainter(QPdfWriter& writer, const YearPdfContent& content)
        : writer_(writer), content_(content), painter_(&writer) {
        textFont_ = QFont(look::TextFont().family());
        textFont_.setPointSizeF(9);
        labelFont_ = QFont(look::GridFont().family());
        labelFont_.setStyleHint(QFont::TypeWriter);
        labelFont_.setPointSizeF(9);
        titleFont_ = textFont_;
        titleFont_.setPointSizeF(16);
        titleFont_.setBold(true);
        monthFont_ = textFont_;
        monthFont_.setPointSizeF(11);
        monthFont_.setBold(true);
        smallFont_ = textFont_;
        smallFont_.setPointSizeF(8);
        line_ = QFontMetricsF(textFont_, &writer).lineSpacing();
        width_ = writer.width();
        height_ = writer.height();
        headerHeight_ = QFontMetricsF(titleFont_, &writer).lineSpacing() + line_ * 1.6;
        footerHeight_ = line_ * 1.6;
        columnWidth_ = (width_ - mm(kColumnGap)) / 2;
        entryX_ = mm(19);
    }

    void print(const std::vector<DayBlock>& days) {
        const std::vector<Block> blocks = Blocks(days);
        // The whole layout first, so that every page can say how many there are.
        std::vector<std::vector<std::vector<Block>>> pages;  // [page][column] -> blocks
        std::size_t next = 0;
        while (next < blocks.size()) {
            pages.emplace_back();
            for (int column = 0; column < 2 && next < blocks.size(); ++column)
                pages.back().push_back(fillColumn(blocks, next));
        }
        for (std::size_t page = 0; page < pages.size(); ++page) {
            if (page > 0) writer_.newPage();
            drawHeader();
            drawFooter(static_cast<int>(page + 1), static_cast<int>(pages.size()));
            for (std::size_t column = 0; column < pages[page].size(); ++column) {
                const qreal x = static_cast<qreal>(column) * (columnWidth_ + mm(kColumnGap));
                qreal y = headerHeight_;
                for (const Block& block : pages[page][column])
                    y = block.day ? drawDay(*block.day, x, y) : drawMonth(block.month, x, y);
            }
        }
    }

private:
    static constexpr qreal kColumnGap = 8;  // mm between the two columns

    qreal mm(qreal mm) const { return mm * kDpi / 25.4; }
    qreal bodyHeight() const { return height_ - headerHeight_ - footerHeight_; }
    qreal monthHeight() const { return line_ * 1.8; }
    qreal heightOf(const Block& block) const { return block.day ? block.day->rows() * line_ : monthHeight(); }

    static std::vector<Block> Blocks(const std::vector<DayBlock>& days) {
        std::vector<Block> blocks;
        unsigned month = 0;
        for (const DayBlock& day : days) {
            if (day.month != month) blocks.push_back({nullptr, month = day.month});
            blocks.push_back({&day, day.month});
        }
        return blocks;
    }

    // The blocks from Next on that fit one column. A day never breaks across columns, a heading
    // never stands alone at a column's foot, and a column holds at least one block.
    std::vector<Block> fillColumn(const std::vector<Block>& blocks, std::size_t& next) const {
        std::vector<Block> column;
        qreal used = 0;
        while (next < blocks.size()) {
            const Block& block = blocks[next];
            qreal needed = heightOf(block);
            if (!block.day && next + 1 < blocks.size()) needed += heightOf(blocks[next + 1]);
            if (!column.empty() && used + needed > bodyHeight()) break;
            column.push_back(block);
            used += heightOf(block);
            ++next;
        }
        return column;
    }

    void drawHeader() {
        painter_.setPen(Qt::black);
        painter_.setFont(titleFont_);
        const qreal titleHeight = QFontMetricsF(titleFont_, &writer_).lineSpacing();
        painter_.drawText(QRectF(0, 0, width_, titleHeight), Qt::AlignLeft | Qt::AlignVCenter,
                          QStringLiteral("Jahresübersicht %1").arg(Q(FourDigitYear(content_.list.year))));
        painter_.setFont(smallFont_);
        painter_.drawText(QRectF(0, titleHeight, width_, line_), Qt::AlignLeft | Qt::AlignVCenter,
                          content_.calendarCaption + QStringLiteral(" – ") + content_.fileName);
        painter_.setPen(QPen(Qt::black, mm(0.2)));
        painter_.drawLine(QPointF(0, headerHeight_ - line_ * 0.4), QPointF(width_, headerHeight_ - line_ * 0.4));
    }

    void drawFooter(int page, int pages) {
        painter_.setPen(Qt::black);
        painter_.setFont(smallFont_);
        painter_.drawText(QRectF(0, height_ - line_, width_, line_), Qt::AlignRight | Qt::AlignVCenter,
                          QStringLiteral("Seite %1 von %2").arg(page).arg(pages));
    }

    qreal drawMonth(unsigned month, qreal x, qreal y) {
        painter_.setPen(Qt::black);
        painter_.setFont(monthFont_);
        painter_.drawText(QRectF(x, y, columnWidth_, monthHeight()), Qt::AlignLeft | Qt::AlignBottom,
                          Q(GermanMonthName(month)) + QLatin1Char(' ') + Q(FourDigitYear(content_.list.year)));
        return y + monthHeight();
    }

    qreal drawDay(const DayBlock& day, qreal x, qreal y) {
        painter_.setFont(labelFont_);
        painter_.setPen(day.marked ? look::kRed : QColor(Qt::black));
        painter_.drawText(QRectF(x, y, entryX_, line_), Qt::AlignLeft | Qt::AlignVCenter, day.label);

        // The holiday's name and the entries start at one edge.
        const qreal entryLeft = x + entryX_;
        const qreal entryWidth = columnWidth_ - entryX_;
        const QFontMetricsF metrics(textFont_, &writer_);
        qreal rowY = y;
        painter_.setFont(textFont_);
        if (!day.holiday.isEmpty()) {
            painter_.setPen(look::kRed);
            painter_.drawText(QRectF(entryLeft, rowY, entryWidth, line_), Qt::AlignLeft | Qt::AlignVCenter,
                              metrics.elidedText(day.holiday, Qt::ElideRight, entryWidth));
            rowY += line_;
        }
        painter_.setPen(Qt::black);
        for (const QString& entry : day.entries) {
            painter_.drawText(QRectF(entryLeft, rowY, entryWidth, line_), Qt::AlignLeft | Qt::AlignVCenter,
                              metrics.elidedText(entry, Qt::ElideRight, entryWidth));
            rowY += line_;
        }
        if (day.more)
            painter_.drawText(QRectF(entryLeft, rowY, entryWidth, line_), Qt::AlignLeft | Qt::AlignVCenter,
                              QStringLiteral("… und %1 weitere").arg(day.more));

        const qreal bottom = y + day.rows() * line_;
        // The year view's gray line under a red day, and a faint one under every other day.
        painter_.setPen(QPen(day.marked ? look::kGray : QColor(0xD0, 0xD0, 0xD0), mm(day.marked ? 0.25 : 0.1)));
        painter_.drawLine(QPointF(x, bottom), QPointF(x + columnWidth_, bottom));
        return bottom;
    }

    QPdfWriter& writer_;
    const YearPdfContent& content_;
    QPainter painter_;
    QFont textFont_, labelFont_, titleFont_, monthFont_, smallFont_;
    qreal line_ = 0, width_ = 0, height_ = 0, headerHeight_ = 0, footerHeight_ = 0, columnWidth_ = 0, entryX_ = 0;
};

}  // namespace

QByteArray RenderYearPdf(const YearPdfContent& content) {
    const std::vector<DayBlock> days = DescribeDays(content);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(kDpi);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 12, 15, 12),
                                         QPageLayout::Millimeter));
        writer.setTitle(QStringLiteral("Jahresübersicht %1 – %2").arg(Q(FourDigitYear(content.list.year)), content.fileName));
        writer.setCreator(QStringLiteral("Datolino"));
        PdfPainter painter(writer, content);
        painter.print(days);
    }
    return bytes;
}

void SaveYearPdf(const YearPdfContent& content, const std::filesystem::path& target,
                 const std::filesystem::path& openedFile) {
    const QByteArray bytes = RenderYearPdf(content);
    WriteFileSafely(target, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), openedFile);
}

}  // namespace datolino
