/*
 * Looks up the glyph index and advance of the ten digits and the minus once, in the constructor;
 * Run then builds each number by subtracting advances from its right edge. Run reads those tables
 * whether or not the lookup succeeded, so callers ask Valid() first.
 */
#include "desktop/number_glyphs.h"

#include <QList>

NumberGlyphs::NumberGlyphs(const QFont& font) : font_(QRawFont::fromFont(font)) {
    if (!font_.isValid()) return;
    const QList<quint32> glyphs = font_.glyphIndexesForString(QStringLiteral("0123456789-"));
    // Index 0 is the font's missing glyph: one absent character leaves valid_ false.
    if (glyphs.size() != static_cast<qsizetype>(glyphs_.size()) || glyphs.contains(0)) return;
    const QList<QPointF> advances = font_.advancesForGlyphIndexes(glyphs);
    for (std::size_t i = 0; i < glyphs_.size(); ++i) {
        glyphs_[i] = glyphs[static_cast<qsizetype>(i)];
        advances_[i] = advances[static_cast<qsizetype>(i)].x();
    }
    valid_ = true;
}

QGlyphRun NumberGlyphs::Run(long long value, qreal right, qreal baseline) const {
    // Digits from the last, so that each is placed left of the one after it.
    std::array<std::size_t, 20> reversed{};
    std::size_t count = 0;
    unsigned long long magnitude = static_cast<unsigned long long>(value);
    // Negating as unsigned is defined even for the smallest value, whose 19 digits and minus fill
    // the 20 places.
    if (value < 0) magnitude = 0ULL - magnitude;
    do {
        reversed[count++] = magnitude % 10;
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) reversed[count++] = kMinus;

    QList<quint32> glyphs(static_cast<qsizetype>(count));
    QList<QPointF> positions(static_cast<qsizetype>(count));
    qreal x = right;
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t glyph = reversed[i];
        x -= advances_[glyph];
        // For -42, reversed holds 2, 4, minus; they go to places 2, 1, 0, so the run reads left to
        // right.
        glyphs[static_cast<qsizetype>(count - 1 - i)] = glyphs_[glyph];
        positions[static_cast<qsizetype>(count - 1 - i)] = QPointF(x, baseline);
    }
    QGlyphRun run;
    run.setRawFont(font_);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    return run;
}
