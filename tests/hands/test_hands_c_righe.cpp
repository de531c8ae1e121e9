// A click in a row of the vote list and of the event window is a choice of
// that row: "Stampa" in "Controllo Voti" prints the vote of the row the
// operator clicked, which the grid shows selected; "Salva" in "Controllo
// Eventi" stores the note on the row made current by a click in its cells,
// and says so when no row was chosen.  The clicks are synthesised on the
// grids' own cells.
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <ostream>
#include <vector>

#include "event-reports/BancoEventi.h"
#include "platform/GrigliaDati.h"
#include "print/Pdf.h"
#include "reports/frmVoti.h"

namespace obx::test {
namespace {

void Attiva(QWidget* w)
{
    w->show();
    w->activateWindow();
    QApplication::setActiveWindow(w);
    EXPECT_TRUE(QTest::qWaitForWindowActive(w));
}

// A click on the cell (riga, colonna) of the grid, with the keys given.
void ClicCella(GrigliaDati* g, int riga, int colonna, Qt::KeyboardModifiers tasti = Qt::NoModifier)
{
    const QModelIndex i = g->model()->index(riga, colonna);
    g->scrollTo(i);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, tasti, g->visualRect(i).center());
}

// ---------------------------------------------------------------------------
// "Controllo Voti"

struct CasoVoti {
    const char* nome;
    std::vector<int> clic;      // rows clicked in column 2, the later ones with Ctrl
    std::vector<int> stampati;  // times each of the three votes is printed
};
void PrintTo(const CasoVoti& c, std::ostream* os) { *os << c.nome; }

const CasoVoti kCasiVoti[] = {
    {"NoRowClicked", {}, {1, 1, 1}},
    {"SecondRowClicked", {1}, {0, 1, 0}},
    {"LastRowClicked", {2}, {0, 0, 1}},
    {"TwoRowsClicked", {0, 2}, {1, 1, 1}},
};

class RigheVoti : public BancoEventi, public ::testing::WithParamInterface<CasoVoti> {
protected:
    void SetUp() override
    {
        BancoEventi::SetUp();
        for (size_t i = 0; i < inizi.size(); ++i) {
            VotoProva v;
            v.inizio = inizi[i];
            v.tasti = {{3, u'3'}, {4, i == 1 ? u'6' : u'3'}};
            v.delibera = int(i) + 1;
            MemorizzaVoto(v);
        }
    }
    void TearDown() override
    {
        if (frmVoti* w = frmVoti::Aperta()) delete w;
        BancoEventi::TearDown();
    }
    const std::vector<QDateTime> inizi = {QDateTime(QDate(2026, 3, 2), QTime(10, 15)),
                                          QDateTime(QDate(2026, 3, 3), QTime(11, 20)),
                                          QDateTime(QDate(2026, 3, 4), QTime(12, 25))};
};

TEST_P(RigheVoti, StampaPrintsTheVoteOfTheRowClicked)
{
    const CasoVoti& c = GetParam();
    frmVoti* w = frmVoti::Mostra();
    ASSERT_NE(w, nullptr);
    Attiva(w);
    GrigliaDati* g = w->broVoti;
    g->setFocus(Qt::TabFocusReason);
    Gira();
    ASSERT_EQ(g->Righe(), 3);
    for (size_t k = 0; k < c.clic.size(); ++k) ClicCella(g, c.clic[k], 2, k > 0 ? Qt::ControlModifier : Qt::NoModifier);
    // The row shown current is the one chosen, and the grid shows it selected.
    if (c.clic.size() == 1) {
        EXPECT_EQ(g->RigaCorrente(), c.clic[0]);
        EXPECT_TRUE(g->selectionModel()->isRowSelected(c.clic[0], QModelIndex()));
        EXPECT_EQ(g->SelBookmarks(), QList<qint64>{g->Segnalibro(c.clic[0])});
    }
    if (c.clic.empty()) EXPECT_TRUE(g->SelBookmarks().isEmpty());

    (*ui)->AttendiStampante(true);
    AttendeFile();
    w->cmdVoti(0)->click();
    const Pdf pdf(FileStampa());
    ASSERT_TRUE(pdf.Valido());
    std::vector<int> stampati;
    int pagine = 0;
    for (const QDateTime& d : inizi) {
        const QString intestazione = QStringLiteral("Votazione di ") + DataDiStampa(d) + QStringLiteral(" alle ore ") +
                                     d.toString(QStringLiteral("h:mm"));
        stampati.push_back(int(pdf.Trova(intestazione).size()));
        pagine += stampati.back();
    }
    EXPECT_EQ(stampati, c.stampati) << pdf.Tutto().toStdString();
    EXPECT_EQ(pdf.Pagine(), pagine);
}

INSTANTIATE_TEST_SUITE_P(Casi, RigheVoti, ::testing::ValuesIn(kCasiVoti),
                         [](const ::testing::TestParamInfo<CasoVoti>& i) { return std::string(i.param.nome); });

// ---------------------------------------------------------------------------
// "Controllo Eventi"

class RigheEventi : public BancoEventi {
protected:
    static QString Nota(int riga)
    {
        Recordset rs = dbArchivio.OpenTable(cTabelle[3], QStringLiteral("TAG_A"));
        for (int i = 0; i < riga; ++i) rs.MoveNext();
        return rs.Field(QStringLiteral("cDettaglioEV")).toString();
    }
    static int NoteScritte(int righe)
    {
        int n = 0;
        for (int r = 0; r < righe; ++r)
            if (!TrimSpazi(Nota(r)).isEmpty()) ++n;
        return n;
    }
    frmEvent* Apre()
    {
        DueSedute();
        frmEvent* f = Finestra();
        Attiva(f);
        return f;
    }
};

TEST_F(RigheEventi, NoteIsStoredOnTheRowClicked)
{
    frmEvent* f = Apre();
    GrigliaDati* g = f->broEventi;
    const int righe = g->Righe();
    ASSERT_GT(righe, 8);
    ClicCella(g, 6, 1);
    EXPECT_EQ(g->RigaCorrente(), 6);
    // Its selector shows the choice, also once the note has the focus.
    EXPECT_EQ(g->model()->headerData(6, Qt::Vertical).toString(), QStringLiteral("\u25BA"));
    QTest::mouseClick(f->getNota, Qt::LeftButton, Qt::NoModifier, f->getNota->rect().center());
    QTest::keyClicks(f->getNota, QStringLiteral("arrivato tardi"));
    f->cmdEventi(3)->click();
    EXPECT_EQ(Nota(6), PadTaglia(QStringLiteral("arrivato tardi"), 30));
    EXPECT_EQ(NoteScritte(righe), 1);
    // A row picked with its selector still comes first.
    g->SelezionaRiga(2, false);
    f->getNota->setText(QStringLiteral("scelta"));
    f->cmdEventi(3)->click();
    EXPECT_EQ(Nota(2), PadTaglia(QStringLiteral("scelta"), 30));
    EXPECT_EQ(Nota(6), PadTaglia(QStringLiteral("arrivato tardi"), 30));
}

TEST_F(RigheEventi, WithoutAChosenRowSalvaSaysSoAndStoresNothing)
{
    frmEvent* f = Apre();
    GrigliaDati* g = f->broEventi;
    const int righe = g->Righe();
    // The grid takes the focus and makes its first cell current by itself:
    // nobody chose that row.
    g->setFocus(Qt::TabFocusReason);
    Gira();
    ASSERT_GE(g->RigaCorrente(), 0);
    EXPECT_EQ(g->RigaScelta(), -1);
    EXPECT_TRUE(g->model()->headerData(g->RigaCorrente(), Qt::Vertical).toString().isEmpty());
    f->getNota->setText(QStringLiteral("senza riga"));
    (*ui)->AttendiMsg(QStringLiteral("Selezionare un Evento"));
    f->cmdEventi(3)->click();
    EXPECT_EQ(NoteScritte(righe), 0);
}

TEST_F(RigheEventi, ACellOfTheNamesStillChoosesTheMovementsOfThatPerson)
{
    frmEvent* f = Apre();
    GrigliaDati* g = f->broEventi;
    int riga = -1;
    for (int r = 0; r < g->Righe() && riga < 0; ++r)
        if (RTrimSpazi(g->TestoCella(r, 2)) == QStringLiteral("Anna Verdi")) riga = r;
    ASSERT_GE(riga, 0);
    ClicCella(g, riga, 2);
    EXPECT_TRUE(g->SelBookmarks().isEmpty());
    (*ui)->AttendiMsg(QStringLiteral("Stampa Movimenti di Anna Verdi"), vbCancel);
    f->cmdEventi(0)->click();
}

}  // namespace
}  // namespace obx::test
