/*
 * Turns a text into Code 128 bars: zint encodes the text's UTF-8 bytes into its vector form with
 * no human-readable line, and each of zint's rectangles is scaled into the target. An empty text
 * gives no bars, and a failed encoding throws with zint's own error text.
 */
#include "Barcode.h"

#include "ReportError.h"

#include <zint.h>

namespace opd::reports {

QList<QRectF> code128Bars(const QString& text, const QRectF& target) {
    QList<QRectF> bars;
    if (text.isEmpty())
        return bars;
    zint_symbol* symbol = ZBarcode_Create();
    if (!symbol)
        throw ReportError(QStringLiteral("The barcode library could not start."));
    symbol->symbology = BARCODE_CODE128;
    symbol->show_hrt = 0;
    const QByteArray data = text.toUtf8();
    const int result = ZBarcode_Encode_and_Buffer_Vector(
        symbol, reinterpret_cast<const unsigned char*>(data.constData()), static_cast<int>(data.size()), 0);
    // The symbol is freed before the throw, because the throw leaves the function before the final
    // delete.
    if (result >= ZINT_ERROR || !symbol->vector) {
        const QString why = QString::fromLatin1(symbol->errtxt);
        ZBarcode_Delete(symbol);
        throw ReportError(QStringLiteral("The barcode of \"%1\" cannot be drawn: %2").arg(text, why));
    }
    // Separate x and y scales stretch the symbol to fill the target exactly: a symbol 100 units
    // wide in a 200-point target gives sx = 2.
    const double sx = target.width() / symbol->vector->width;
    const double sy = target.height() / symbol->vector->height;
    for (const zint_vector_rect* r = symbol->vector->rectangles; r; r = r->next)
        bars << QRectF(target.left() + r->x * sx, target.top() + r->y * sy, r->width * sx, r->height * sy);
    ZBarcode_Delete(symbol);
    return bars;
}

} // namespace opd::reports
