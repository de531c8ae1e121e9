// The cells of the projected board's title band stay in their rows: a cell
// sized to its text whose font is taller than the room down to the row
// beneath is drawn in a smaller size, as one too wide for its room is, and
// does not lie over the cell underneath (the quorum over the abstentions of
// the regional layout); a cell that fits keeps the font applied.  Measured
// with the fonts of this machine.
#include <QWidget>

#include "RisultatiTabellone.h"
#include "board/Etichetta.h"
#include "board/frmVideo.h"
#include "links/Tabellone.h"
#include "shell/Globali.h"
#include "support/BancoConsole.h"
#include "support/Didascalie.h"

namespace obx::test {
namespace {

// The visible controls of the board that overlap.
QStringList Sovrapposti(const QWidget* board)
{
    QStringList r;
    QList<const QWidget*> figli;
    for (const QWidget* w : board->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!w->isWindow() && w->isVisibleTo(board)) figli << w;
    auto nome = [](const QWidget* w) {
        const auto* e = dynamic_cast<const Etichetta*>(w);
        return e ? QStringLiteral("\"%1\"").arg(e->Caption()) : QString::fromLatin1(w->metaObject()->className());
    };
    for (qsizetype i = 0; i < figli.size(); ++i)
        for (qsizetype j = i + 1; j < figli.size(); ++j) {
            const QRect a = figli[i]->geometry(), b = figli[j]->geometry();
            if (a.intersects(b))
                r << QStringLiteral("%1 %2,%3 %4x%5 overlaps %6 %7,%8 %9x%10")
                         .arg(nome(figli[i]))
                         .arg(a.x())
                         .arg(a.y())
                         .arg(a.width())
                         .arg(a.height())
                         .arg(nome(figli[j]))
                         .arg(b.x())
                         .arg(b.y())
                         .arg(b.width())
                         .arg(b.height());
        }
    return r;
}

struct Caso {
    int larghezza, altezza, tipo;
    // Cells whose text fits their room in the font applied (28 points):
    // they keep it.
    std::vector<int> pieni;
};

class QuorumSulTabellone : public BancoConsole {};

TEST_F(QuorumSulTabellone, LeCelleStannoNelleLoroRighe)
{
    RisultatiDiProva();
    const Caso casi[] = {
        {800, 600, 4, {}},   {1024, 768, 4, {}},         {1280, 1024, 4, {9, 10, 11, 12}},
        {800, 600, 1, {13}}, {1024, 768, 1, {4, 7, 13}}, {1280, 1024, 1, {4, 7, 9, 10, 11, 12, 13}},
    };
    for (const Caso& c : casi) {
        iTipoAssemblea = c.tipo;
        lMonitor[0] = {1, 0, 0, c.altezza, c.larghezza};
        const QString dove = QStringLiteral("board %1x%2 kind %3").arg(c.larghezza).arg(c.altezza).arg(c.tipo);
        FrmVideo& b = frmVideo();
        b.show();
        oTabellone->DettaglioTesto(QStringLiteral("T"));
        ASSERT_EQ(b.txtTitolo(7)->Caption(), QStringLiteral("Quorum 09"));
        ASSERT_EQ(b.txtTitolo(11)->Caption(), QStringLiteral("Astenuti 02"));
        Gira(5);
        const QStringList sopra = Sovrapposti(&b);
        EXPECT_TRUE(sopra.isEmpty()) << dove.toStdString() << ":\n" << sopra.join(u'\n').toStdString();
        const auto tagliate = DidascalieTagliate(&b);
        EXPECT_TRUE(tagliate.empty()) << dove.toStdString() << ":\n" << Descrive(tagliate).toStdString();
        for (int cella : c.pieni)
            EXPECT_EQ(b.txtTitolo(cella)->font().pointSizeF(), 28) << dove.toStdString() << ", cell " << cella;
        ScaricaFrmVideo();
        Gira(5);
    }
}

}  // namespace
}  // namespace obx::test
