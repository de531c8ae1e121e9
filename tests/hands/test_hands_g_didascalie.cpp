// Captions whole and controls apart where the operator and the public read
// them: the item-status combo of the laws mode, the amendment entry of the
// console, and the counts of a vote on the projected board, measured with
// the fonts of this machine.  With OBX_FOTO_MANI set, pictures of what is
// measured go into that folder (for the eye, under xvfb-run).
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <algorithm>

#include "RisultatiTabellone.h"
#include "board/Etichetta.h"
#include "board/frmVideo.h"
#include "links/Tabellone.h"
#include "platform/Database.h"
#include "platform/Elenchi.h"
#include "shell/Globali.h"
#include "support/BancoConsole.h"
#include "support/Didascalie.h"

namespace obx::test {
namespace {

struct Schermo {
    int larghezza, altezza;
};
const Schermo kSchermi[] = {{640, 480}, {800, 600}, {1024, 768}, {1280, 1024}};

void Foto(QWidget* w, const QString& nome)
{
    if (!qEnvironmentVariableIsSet("OBX_FOTO_MANI")) return;
    QString n = nome;
    n.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("_"));
    const QString file = qEnvironmentVariable("OBX_FOTO_MANI") + u'/' + n + QStringLiteral(".png");
    EXPECT_TRUE(w->grab().save(file, "PNG")) << file.toStdString();
}

// The entries of a combo that its edit field cuts.
QStringList VociTagliate(QComboBox* c)
{
    QStringList tagliate;
    const int prima = c->currentIndex();
    for (int i = 0; i < c->count(); ++i) {
        c->setCurrentIndex(i);
        QStyleOptionComboBox o;
        o.initFrom(c);
        o.editable = c->isEditable();
        o.currentText = c->currentText();
        const QRect campo = c->style()->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxEditField, c);
        // With a breath of three pixels each side, as the style draws it.
        const int serve = c->fontMetrics().horizontalAdvance(c->itemText(i)) + 6;
        if (serve > campo.width())
            tagliate << QStringLiteral("\"%1\" needs %2 px, has %3").arg(c->itemText(i)).arg(serve).arg(campo.width());
    }
    c->setCurrentIndex(prima);
    return tagliate;
}

// The visible controls of a frame that overlap.
QStringList Sovrapposti(const QWidget* cornice)
{
    QStringList r;
    QList<const QWidget*> figli;
    for (const QWidget* w : cornice->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!w->isWindow() && w->isVisibleTo(cornice)) figli << w;
    for (int i = 0; i < figli.size(); ++i)
        for (int j = i + 1; j < figli.size(); ++j)
            if (figli[i]->geometry().intersects(figli[j]->geometry()))
                r << figli[i]->objectName() + QStringLiteral(" overlaps ") + figli[j]->objectName();
    return r;
}

class Didascalie : public BancoConsole {
protected:
    void TearDown() override
    {
        BancoConsole::TearDown();
        iModoOBX = kCablaggioVotatori;
    }

    // The console on a screen of that size, the sitting open.
    frmCons* ApreSu(const Schermo& s)
    {
        lMonitor[0] = {1, 0, 0, s.altezza, s.larghezza};
        // Each opening starts from a sitting not yet held: nothing to ask.
        dbArchivio.Execute(QStringLiteral("DELETE FROM EVENTI;"));
        dbArchivio.Execute(QStringLiteral("DELETE FROM VOTI;"));
        frmCons* f = Apre();
        if (!f) return nullptr;
        f->setWindowState(Qt::WindowNoState);
        f->setGeometry(0, 0, s.larghezza, s.altezza);
        f->show();
        Gira(5);
        ApreSeduta(f);
        return f;
    }

    static void Chiude(frmCons* f)
    {
        iModoVoto = 0;
        f->cmdConsiglio(0)->setText(QStringLiteral("Apertura"));
        EXPECT_TRUE(f->Chiude());
        Gira(5);
    }

    static void Verifica(frmCons* f, const QString& dove)
    {
        const QStringList sopra = Sovrapposti(f->boxConsiglio(3));
        EXPECT_TRUE(sopra.isEmpty()) << dove.toStdString() << ":\n" << sopra.join(u'\n').toStdString();
        const auto tagliate = DidascalieTagliate(f);
        EXPECT_TRUE(tagliate.empty()) << dove.toStdString() << ":\n" << Descrive(tagliate).toStdString();
        for (int i = 0; i < 4; ++i)
            if (f->cmbArgo(i)->isVisibleTo(f)) {
                const QStringList c = VociTagliate(f->cmbArgo(i));
                EXPECT_TRUE(c.isEmpty()) << dove.toStdString() << ", cmbArgo(" << i << "):\n"
                                         << c.join(u'\n').toStdString();
            }
    }
};

class DidascalieLeggi : public Didascalie {
protected:
    int Tipo() const override { return 4; }
};

// The item's status reads whole, whatever it is.
TEST_F(DidascalieLeggi, LoStatoDellAttoSiLeggeIntero)
{
    for (const Schermo& s : kSchermi) {
        frmCons* f = ApreSu(s);
        ASSERT_NE(f, nullptr);
        const QString dove = QStringLiteral("laws mode at %1x%2").arg(s.larghezza).arg(s.altezza);
        ASSERT_TRUE(f->cmbArgo(3)->isVisibleTo(f));
        ASSERT_EQ(f->cmbArgo(3)->count(), 8);
        f->cmbArgo(3)->setCurrentIndex(0);
        Gira(5);
        Foto(f, dove);
        Verifica(f, dove);
        Chiude(f);
    }
}

// Entering an amendment: its kind, its description and the check box of
// the immediate executability each in a place of its own, read whole.
TEST_F(Didascalie, LInserimentoDiUnEmendamentoSiLeggeIntero)
{
    for (const Schermo& s : kSchermi) {
        frmCons* f = ApreSu(s);
        ASSERT_NE(f, nullptr);
        const QString dove = QStringLiteral("amendment entry at %1x%2").arg(s.larghezza).arg(s.altezza);
        Verifica(f, QStringLiteral("agenda at %1x%2").arg(s.larghezza).arg(s.altezza));
        f->cmdArgo_Click(1);
        ASSERT_FALSE(f->lblArgo(3)->isHidden());
        ASSERT_FALSE(f->getDescEme()->isHidden());
        ASSERT_FALSE(f->chkImmEsec()->isHidden());
        f->getDescEme()->setText(QStringLiteral("Sopprimere il comma 2"));
        Gira(5);
        Foto(f, dove);
        Verifica(f, dove);
        // Stored: the pending sub-item reads whole in the list it goes to.
        f->cmdArgo_Click(1);
        ASSERT_EQ(f->cmbArgo(2)->count(), 1);
        Verifica(f, dove + QStringLiteral(", stored"));
        Chiude(f);
    }
}

// The results of a vote on the projected board, as the display-board
// driver writes them: the boxes of the counts stand apart, and the counts of
// one row are in one size, the smallest any of them needs.
TEST_F(Didascalie, IRisultatiSulTabelloneSonoCaselleSeparateDiUnaGrandezza)
{
    RisultatiDiProva();
    for (const Schermo s : {Schermo{800, 600}, Schermo{1024, 768}, Schermo{1280, 1024}})
        for (int tipo : {1, 4}) {
            iTipoAssemblea = tipo;
            lMonitor[0] = {1, 0, 0, s.altezza, s.larghezza};
            const QString dove = QStringLiteral("board %1x%2 kind %3").arg(s.larghezza).arg(s.altezza).arg(tipo);
            FrmVideo& b = frmVideo();
            b.show();
            oTabellone->DettaglioTesto(QStringLiteral("T"));
            ASSERT_EQ(b.txtTitolo(9)->Caption(), QStringLiteral("Favorevoli 11"));
            ASSERT_EQ(b.txtTitolo(9)->BackStyle(), 1);
            Gira(5);
            Foto(&b, dove);
            const auto tagliate = DidascalieTagliate(&b);
            EXPECT_TRUE(tagliate.empty()) << dove.toStdString() << ":\n" << Descrive(tagliate).toStdString();

            // Left to right on their rows, with room between them.
            std::vector<std::vector<int>> righe = {{12, 11, 9, 10}};
            if (tipo != 4) righe.push_back({4, 13, 7});
            for (auto riga : righe) {
                std::sort(riga.begin(), riga.end(),
                          [&](int x, int y) { return b.txtTitolo(x)->x() < b.txtTitolo(y)->x(); });
                for (size_t i = 1; i < riga.size(); ++i) {
                    const QRect a = b.txtTitolo(riga[i - 1])->geometry();
                    const QRect c = b.txtTitolo(riga[i])->geometry();
                    EXPECT_EQ(a.top(), c.top()) << dove.toStdString();
                    EXPECT_GE(c.left() - (a.right() + 1), 4)
                        << dove.toStdString() << ": cells " << riga[i - 1] << " and " << riga[i] << " touch";
                }
            }
            const qreal punti = b.txtTitolo(9)->font().pointSizeF();
            for (int cella : {12, 11, 10})
                EXPECT_EQ(b.txtTitolo(cella)->font().pointSizeF(), punti) << dove.toStdString() << ", cell " << cella;
            ScaricaFrmVideo();
            Gira(5);
        }
}

}  // namespace
}  // namespace obx::test
