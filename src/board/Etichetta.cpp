/*
 * Sizes and colours a QLabel from properties given in twips. Positions and sizes go through PxX
 * and PxY, which divide by the twips-per-pixel factors given at construction. With automatic
 * sizing, Adatta asks PuntiCheStanno for a point size that fits the limits and hands it to
 * DimensioneDelTesto, which applies it and resizes the label; labels joined by Accomuna all take
 * the smallest size among them. Every colour setter ends in AggiornaColori, which rebuilds the
 * palette, and paintEvent calls it again when the background behind a transparent label changes.
 */
#include "board/Etichetta.h"

#include <QPalette>
#include <algorithm>
#include <cmath>
#include <limits>

#include "board/Tinte.h"

namespace obx {

Etichetta::Etichetta(QWidget* genitore, double twipsX, double twipsY)
    : QLabel(genitore), m_twX(twipsX > 0 ? twipsX : 15), m_twY(twipsY > 0 ? twipsY : 15)
{
    setFrameShape(QFrame::NoFrame);
    setAutoFillBackground(false);
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTextFormat(Qt::PlainText);
    setFocusPolicy(Qt::NoFocus);
    SetForeColor(0);
    // Taken after the constructor's settings, so this is the unreduced font that later reductions
    // start from.
    m_fontPieno = font();
}

// For example, 1440 twips at 15 twips per pixel gives lround(96) = 96 pixels.
int Etichetta::PxX(double twips) const { return int(std::lround(twips / m_twX)); }
int Etichetta::PxY(double twips) const { return int(std::lround(twips / m_twY)); }

qreal Etichetta::PuntiCheStanno()
{
    // Start again from the font applied: a shorter text may fit it again.
    QFont f = m_fontPieno;
    if (font() != f) setFont(f);
    // A font set in pixels reports a point size of -1, so the search starts from 12.
    qreal punti = f.pointSizeF() > 0 ? f.pointSizeF() : 12;
    auto nonSta = [this] {
        const QSize s = sizeHint();
        return (m_massima > 0 && s.width() > m_massima) || (m_altezzaMassima > 0 && s.height() > m_altezzaMassima);
    };
    // Half-point steps: a 13.8 font tries 13.3, 12.8 and so on, stopping at a fit or at 6; at 6
    // the label keeps that font even if the text still overflows.
    while (punti > 6 && nonSta()) {
        punti = std::max<qreal>(6, punti - 0.5);
        f.setPointSizeF(punti);
        setFont(f);
    }
    return punti;
}

void Etichetta::DimensioneDelTesto(qreal punti)
{
    QFont f = m_fontPieno;
    // The size only ever goes down, so passing the largest qreal keeps the full font; a font set
    // in pixels keeps its own size.
    if (f.pointSizeF() > 0 && punti < f.pointSizeF()) f.setPointSizeF(punti);
    if (font() != f) setFont(f);
    // The corner is saved and restored so the label stays anchored at its Left and Top while it
    // takes the text's size.
    const QPoint angolo = pos();
    resize(sizeHint());
    move(angolo);
}

void Etichetta::Adatta()
{
    if (!m_autoSize) return;
    if (!m_gruppo) {
        DimensioneDelTesto(PuntiCheStanno());
        return;
    }
    // One size for the group: the smallest that one of its texts needs.
    qreal minimo = -1;
    // Labels already destroyed read as null through QPointer and are skipped, and empty texts
    // never force a smaller size.
    for (const QPointer<Etichetta>& e : *m_gruppo)
        if (e && e->m_autoSize && !e->text().isEmpty()) {
            const qreal p = e->PuntiCheStanno();
            minimo = minimo < 0 ? p : std::min(minimo, p);
        }
    for (const QPointer<Etichetta>& e : *m_gruppo)
        if (e && e->m_autoSize) e->DimensioneDelTesto(minimo < 0 ? std::numeric_limits<qreal>::max() : minimo);
}

void Etichetta::Accomuna(std::initializer_list<Etichetta*> etichette)
{
    auto gruppo = std::make_shared<std::vector<QPointer<Etichetta>>>();
    for (Etichetta* e : etichette)
        if (e) {
            gruppo->push_back(e);
            e->m_gruppo = gruppo;
        }
    for (Etichetta* e : etichette)
        if (e) e->Adatta();
}

void Etichetta::SetCaption(const QString& testo)
{
    // An unchanged caption skips the resize and size search.
    if (testo == text()) return;
    setText(testo);
    Adatta();
}

QColor Etichetta::SfondoDietro() const
{
    // A transparent label shows the background of the first parent that
    // paints one (the window paints its own).
    for (const QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (w->autoFillBackground() || w->isWindow()) return w->palette().color(w->backgroundRole());
    return palette().color(QPalette::Window);
}

void Etichetta::AggiornaColori()
{
    QPalette p = palette();
    const QColor sfondo = ColoreQt(m_back);
    QColor testo = ColoreQt(m_fore);
    if (m_leggibile) {
        // The colour is remembered so paintEvent can tell when the panel behind has changed.
        if (!m_opaco) m_dietro = SfondoDietro();
        testo = ColoreTestoLeggibile(testo, m_opaco ? sfondo : m_dietro);
    }
    p.setColor(QPalette::WindowText, testo);
    p.setColor(QPalette::Text, testo);
    p.setColor(QPalette::Window, sfondo);
    setPalette(p);
}

void Etichetta::paintEvent(QPaintEvent* e)
{
    // The panel behind may have taken another colour since the text's
    // colour was chosen.
    if (m_leggibile && !m_opaco && SfondoDietro() != m_dietro) AggiornaColori();
    QLabel::paintEvent(e);
}

void Etichetta::SetForeColor(int32_t colore)
{
    m_fore = colore;
    AggiornaColori();
}

void Etichetta::SetBackColor(int32_t colore)
{
    m_back = colore;
    AggiornaColori();
}

void Etichetta::SetBackStyle(int stile)
{
    m_opaco = stile != 0;
    setAutoFillBackground(m_opaco);
    AggiornaColori();
    update();
}

void Etichetta::SetTestoSempreLeggibile(bool s)
{
    m_leggibile = s;
    AggiornaColori();
}

void Etichetta::SetAllineamento(Allineamento a)
{
    const Qt::Alignment h = a == Destra ? Qt::AlignRight : a == Centro ? Qt::AlignHCenter : Qt::AlignLeft;
    // Only the horizontal alignment varies; text always starts at the top.
    setAlignment(h | Qt::AlignTop);
}

void Etichetta::SetAutoSize(bool a)
{
    m_autoSize = a;
    // A label sized to its text grows sideways, it does not wrap.
    setWordWrap(!a);
    Adatta();
}

void Etichetta::SetFont(const QFont& f)
{
    m_fontPieno = f;
    setFont(f);
    Adatta();
}

void Etichetta::SetLarghezzaMassima(double twips)
{
    // A positive width that rounds to 0 pixels becomes 1, so it still limits; zero or negative
    // means no limit.
    m_massima = twips > 0 ? std::max(1, PxX(twips)) : 0;
    Adatta();
}

void Etichetta::SetAltezzaMassima(double twips)
{
    m_altezzaMassima = twips > 0 ? std::max(1, PxY(twips)) : 0;
    Adatta();
}

void Etichetta::SetTop(double twips) { move(x(), PxY(twips)); }
void Etichetta::SetLeft(double twips) { move(PxX(twips), y()); }
// A negative width in twips becomes 0 pixels.
void Etichetta::SetWidth(double twips) { resize(std::max(0, PxX(twips)), height()); }
void Etichetta::SetHeight(double twips) { resize(width(), std::max(0, PxY(twips))); }

void Etichetta::Move(double left, double top, double larghezza, double altezza)
{
    setGeometry(PxX(left), PxY(top), std::max(0, PxX(larghezza)), std::max(0, PxY(altezza)));
}

}  // namespace obx
