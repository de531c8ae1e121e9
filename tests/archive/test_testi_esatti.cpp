// Texts are stored and read back character for character by every road a
// text takes into and out of the archive: U+FEFF and U+FFFE at the start of
// a text, which the engine takes for a byte-order mark when it is handed a
// text as UTF-16 (the first dropped, every byte after the second swapped),
// and U+FFFE and U+FFFF anywhere, which it gives back as U+FFFD when it
// hands a text over as UTF-16.
#include <QStringList>

#include <sqlite3.h>

#include <functional>

#include "Ambiente.h"
#include "platform/Database.h"

using namespace obx;
using obx::test::NumeroErrore;

namespace {

constexpr int kLarghezza = 12;  // characters of cTesto

QString Con(std::initializer_list<char16_t> testa, const QString& resto)
{
    QString s;
    for (char16_t c : testa) s += QChar(c);
    return s + resto;
}

struct Caso {
    const char* nome;
    QString testo;
    // What a record set stores in cTesto, which it pads and cuts to the
    // field's width (empty: the text with blanks up to the width).
    QString perRecordset;
};

std::vector<Caso> Casi()
{
    return {
        {"U+FEFF in testa", Con({0xFEFF}, QStringLiteral("Titolo")), {}},
        {"U+FFFE in testa", Con({0xFFFE}, QStringLiteral("Titolo")), {}},
        {"U+FEFF U+FEFF in testa", Con({0xFEFF, 0xFEFF}, QStringLiteral("Titolo")), {}},
        {"U+FFFF in testa, U+FFFE in mezzo",
         Con({0xFFFF}, QStringLiteral("Ti") + QChar(0xFFFE) + QStringLiteral("tolo")),
         {}},
        {"testo ordinario", QStringLiteral("Titolo"), {}},
        {"testo vuoto", QStringLiteral(""), {}},
        {"U+FEFF in testa, lungo quanto il campo", Con({0xFEFF}, QString(kLarghezza - 1, u'x')), {}},
        {"U+FFFE in testa, lungo quanto il campo", Con({0xFFFE}, QString(kLarghezza - 1, u'y')), {}},
        // Twelve characters, thirteen UTF-16 units: a statement stores it
        // whole; a record set, which cuts by units, never cuts the last
        // character in half.
        {"un carattere di due unita' al bordo del campo",
         QStringLiteral("12345678901") + QString::fromUtf8("\xF0\x9F\x98\x80"), QStringLiteral("12345678901 ")},
    };
}

QString PerRecordset(const Caso& c)
{
    if (!c.perRecordset.isEmpty()) return c.perRecordset;
    return c.testo + QString(kLarghezza - c.testo.size(), u' ');
}

// How a text is written.
enum class Via { Inserimento, Aggiornamento, FileComandi, TabellaNuova, TabellaModifica, QueryNuova, QueryModifica };

struct Strada {
    const char* nome;
    Via via;
    bool recordset;
};

const Strada kStrade[] = {
    {"istruzione con valori (INSERT)", Via::Inserimento, false},
    {"istruzione con valori (UPDATE)", Via::Aggiornamento, false},
    {"istruzione di un file di comandi", Via::FileComandi, false},
    {"record set di tabella, AddNew", Via::TabellaNuova, true},
    {"record set di tabella, Edit", Via::TabellaModifica, true},
    {"record set di query, AddNew", Via::QueryNuova, true},
    {"record set di query, Edit", Via::QueryModifica, true},
};

class TestiEsatti : public ::testing::Test {
protected:
    void SetUp() override
    {
        percorso = dir.Percorso("testi.db");
        db.Create(percorso);
        db.CreateTable("TESTI", {{"lCodice", TipoCampo::Long, 0, kAttrAggiornabile | kAttrAutoIncremento},
                                 {"cTesto", TipoCampo::Text, kLarghezza, kAttrAggiornabile},
                                 {"cNote", TipoCampo::Memo, 0, kAttrAggiornabile}});
        db.CreateIndex("TESTI", {"TAG_A", {"lCodice"}, true, true});
        db.CreateIndex("TESTI", {"TAG_B", {"cTesto"}, false, false});
    }

    // The row's code.
    int Ultimo()
    {
        Recordset rs = db.OpenTable("TESTI", "TAG_A");
        rs.MoveLast();
        return rs.Field("lCodice").toInt();
    }

    // Writes s into cTesto and cNote of a new row by the given road; the
    // row's code, and in `letti` what the record set shows after Update.
    // A Null s (invalid, or nullptr) is written as such (in a command file
    // the word Null).
    int Scrive(Via via, const QVariant& s, QStringList* letti)
    {
        auto nuova = [&] {
            db.Execute("INSERT INTO TESTI (cTesto, cNote) VALUES ('vecchio', 'vecchio')");
            return Ultimo();
        };
        switch (via) {
        case Via::Inserimento: db.Execute("INSERT INTO TESTI (cTesto, cNote) VALUES (?, ?)", {s, s}); return Ultimo();
        case Via::Aggiornamento: {
            const int id = nuova();
            db.Execute("UPDATE TESTI SET cTesto = ?, cNote = ? WHERE lCodice = ?", {s, s, id});
            return id;
        }
        case Via::FileComandi:
            db.ExecuteEsterna(QStringLiteral("INSERT INTO TESTI (cTesto, cNote) VALUES (%1, %1);")
                                  .arg(Nullo(s) ? QStringLiteral("Null") : u'\'' + s.toString() + u'\''));
            return Ultimo();
        case Via::TabellaNuova: {
            Recordset rs = db.OpenTable("TESTI", "TAG_A");
            rs.AddNew();
            rs.SetField("cTesto", s);
            rs.SetField("cNote", s);
            rs.Update();
            rs.SetBookmark(rs.LastModified());
            *letti << Testo(rs.Field("cTesto")) << Testo(rs.Field("cNote"));
            return rs.Field("lCodice").toInt();
        }
        case Via::TabellaModifica: {
            const int id = nuova();
            Recordset rs = db.OpenTable("TESTI", "TAG_A");
            rs.Seek("=", id);
            rs.Edit();
            rs.SetField("cTesto", s);
            rs.SetField("cNote", s);
            rs.Update();
            *letti << Testo(rs.Field("cTesto")) << Testo(rs.Field("cNote"));
            return id;
        }
        case Via::QueryNuova: {
            Recordset rs = db.OpenQuery("SELECT * FROM TESTI WHERE lCodice = ?", {-1});
            rs.AddNew();
            rs.SetField("cTesto", s);
            rs.SetField("cNote", s);
            rs.Update();
            rs.SetBookmark(rs.LastModified());
            *letti << Testo(rs.Field("cTesto")) << Testo(rs.Field("cNote"));
            return rs.Field("lCodice").toInt();
        }
        case Via::QueryModifica: {
            const int id = nuova();
            Recordset rs = db.OpenQuery("SELECT * FROM TESTI WHERE lCodice = ?", {id});
            rs.Edit();
            rs.SetField("cTesto", s);
            rs.SetField("cNote", s);
            rs.Update();
            *letti << Testo(rs.Field("cTesto")) << Testo(rs.Field("cNote"));
            return id;
        }
        }
        return 0;
    }

    static bool Nullo(const QVariant& v) { return !v.isValid() || v.typeId() == QMetaType::Nullptr; }
    // A value as a reader shows it: a Null as "(Null)", never as a text.
    static QString Testo(const QVariant& v) { return Nullo(v) ? QStringLiteral("(Null)") : v.toString(); }

    // The bytes the file holds in a field of the row, as the engine's hex()
    // (or another of its functions of one value: typeof()).
    std::string Conservato(int id, const char* campo, const char* funzione = "hex")
    {
        sqlite3_stmt* st = nullptr;
        const QByteArray sql = QByteArray("SELECT ") + funzione + "(" + campo + ") FROM TESTI WHERE lCodice = ?";
        EXPECT_EQ(sqlite3_prepare_v2(db.Motore(), sql.constData(), -1, &st, nullptr), SQLITE_OK);
        sqlite3_bind_int(st, 1, id);
        std::string out = "(nessuna riga)";
        if (sqlite3_step(st) == SQLITE_ROW) out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
        return out;
    }

    // What each reader of the archive gives for the row: "lettore: cTesto | cNote".
    QStringList Letture(int id)
    {
        QStringList out;
        auto campi = [](const Recordset& rs) {
            return Testo(rs.Field("cTesto")) + QStringLiteral(" | ") + Testo(rs.Field("cNote"));
        };
        {
            Recordset rs = db.OpenTable("TESTI", "TAG_A");
            rs.Seek("=", id);
            out << QStringLiteral("Seek: ") + (rs.NoMatch() ? QStringLiteral("(non trovata)") : campi(rs));
        }
        {
            Recordset rs = db.OpenTable("TESTI", "TAG_A");
            while (!rs.Eof() && rs.Field("lCodice").toInt() != id) rs.MoveNext();
            out << QStringLiteral("MoveNext: ") + (rs.Eof() ? QStringLiteral("(non trovata)") : campi(rs));
        }
        {
            Recordset rs = db.OpenTable("TESTI");
            rs.SetBookmark(id);
            out << QStringLiteral("SetBookmark: ") + campi(rs);
        }
        {
            Recordset rs = db.OpenQuery("SELECT cTesto, cNote FROM TESTI WHERE lCodice = ?", {id});
            out << QStringLiteral("OpenQuery: ") + (rs.Eof() ? QStringLiteral("(non trovata)") : campi(rs));
        }
        return out;
    }

    test::Cartella dir;
    QString percorso;
    Database db;
};

std::string Esadecimale(const QString& s) { return s.toUtf8().toHex().toUpper().toStdString(); }

// A text as it reads in a failure: what is not printable ASCII as <U+XXXX>.
std::string Mostra(const QString& s)
{
    std::string out;
    for (QChar c : s) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7F)
            out += char(c.unicode());
        else
            out += QStringLiteral("<U+%1>").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper().toStdString();
    }
    return out;
}

}  // namespace

TEST_F(TestiEsatti, OgniStradaConservaERestituisceIlTestoComeDato)
{
    for (const Strada& strada : kStrade) {
        for (const Caso& c : Casi()) {
            SCOPED_TRACE(QStringLiteral("%1, %2").arg(QLatin1String(strada.nome), QLatin1String(c.nome)).toStdString());
            const QString testo = strada.recordset ? PerRecordset(c) : c.testo;
            QStringList letti;
            const int id = Scrive(strada.via, c.testo, &letti);
            EXPECT_EQ(Conservato(id, "cTesto"), Esadecimale(testo));
            EXPECT_EQ(Conservato(id, "cNote"), Esadecimale(c.testo));
            const QString atteso = testo + QStringLiteral(" | ") + c.testo;
            if (strada.recordset) EXPECT_EQ(Mostra(letti.join(QStringLiteral(" | "))), Mostra(atteso)) << "dopo Update";
            for (const QString& l : Letture(id))
                EXPECT_EQ(Mostra(l.section(QStringLiteral(": "), 1)), Mostra(atteso))
                    << l.section(u':', 0, 0).toStdString();
        }
    }
    // And after the file is opened again.
    db.Close();
    db.Open(percorso);
    const std::vector<Caso> casi = Casi();
    Recordset rs = db.OpenTable("TESTI", "TAG_A");
    for (const Strada& strada : kStrade) {
        for (const Caso& c : casi) {
            ASSERT_FALSE(rs.Eof());
            // Every road leaves one row for each case, in that order.
            EXPECT_EQ(Mostra(rs.Field("cNote").toString()), Mostra(c.testo)) << strada.nome << ", " << c.nome;
            rs.MoveNext();
        }
    }
}

// A missing text stays missing: Null given to a text field by any road is
// stored as Null, not as an empty text (nor, through a record set, as a
// field of blanks), reads back as Null, and a search for Null finds it.
TEST_F(TestiEsatti, UnTestoMancanteRestaNull)
{
    for (const Strada& strada : kStrade) {
        for (const QVariant& nullo : {QVariant(), QVariant::fromValue(nullptr)}) {
            SCOPED_TRACE(std::string(strada.nome) + (nullo.isValid() ? ", nullptr" : ", QVariant()"));
            QStringList letti;
            const int id = Scrive(strada.via, nullo, &letti);
            EXPECT_EQ(Conservato(id, "cTesto", "typeof"), "null");
            EXPECT_EQ(Conservato(id, "cNote", "typeof"), "null");
            const QString atteso = QStringLiteral("(Null) | (Null)");
            if (strada.recordset) EXPECT_EQ(letti.join(QStringLiteral(" | ")), atteso) << "dopo Update";
            for (const QString& l : Letture(id))
                EXPECT_EQ(l.section(QStringLiteral(": "), 1), atteso) << l.section(u':', 0, 0).toStdString();
            // Found by a search for Null, in the program's dialect, and not
            // by one for the empty text.
            Recordset nulli = db.OpenQuery("SELECT lCodice FROM TESTI WHERE cTesto Is Null AND cNote Is Null");
            ASSERT_FALSE(nulli.Eof());
            EXPECT_EQ(nulli.Field("lCodice").toInt(), id);
            nulli.MoveNext();
            EXPECT_TRUE(nulli.Eof());
            Recordset vuoti = db.OpenQuery("SELECT lCodice FROM TESTI WHERE cTesto = '' OR cNote = ''");
            EXPECT_TRUE(vuoti.Eof());
            // In the order of an index on the field the Null comes first.
            Recordset rs = db.OpenTable("TESTI", "TAG_B");
            ASSERT_FALSE(rs.Eof());
            EXPECT_EQ(rs.Field("lCodice").toInt(), id);
            db.Execute("DELETE * FROM TESTI");
        }
    }
}

TEST_F(TestiEsatti, IlSegnoInTestaContaComeUnCarattereDelCampo)
{
    const QString troppo = Con({0xFEFF}, QString(kLarghezza, u'x'));
    const QString giusto = Con({0xFEFF}, QString(kLarghezza - 1, u'x'));
    for (const QString& s : {troppo, Con({0xFFFE}, QString(kLarghezza, u'y'))}) {
        EXPECT_EQ(NumeroErrore([&] { db.Execute("INSERT INTO TESTI (cTesto) VALUES (?)", {s}); }),
                  errdb::kCampoTroppoPiccolo);
        EXPECT_EQ(NumeroErrore(
                      [&] { db.ExecuteEsterna(QStringLiteral("INSERT INTO TESTI (cTesto) VALUES ('%1');").arg(s)); }),
                  errdb::kCampoTroppoPiccolo);
    }
    EXPECT_EQ(db.RowCount("TESTI"), 0);
    Recordset rs = db.OpenTable("TESTI", "TAG_A");
    EXPECT_EQ(NumeroErrore([&] { rs.CheckField("cTesto", troppo); }), errdb::kCampoTroppoPiccolo);
    EXPECT_EQ(Mostra(rs.CheckField("cTesto", giusto).toString()), Mostra(giusto));
    db.Execute("INSERT INTO TESTI (cTesto) VALUES (?)", {giusto});
    EXPECT_EQ(db.RowCount("TESTI"), 1);
}

TEST_F(TestiEsatti, ChiaviCheInizianoConUnSegnoSiCercanoEScorronoAlLoroPosto)
{
    // In the order of TAG_B: "a", "b", then the marks by their code.
    const QStringList chiavi = {QStringLiteral("a"), QStringLiteral("b"), Con({0xFEFF}, QStringLiteral("a")),
                                Con({0xFFFE}, QStringLiteral("c")), Con({0xFFFF}, QStringLiteral("d"))};
    for (const QString& k : {chiavi[3], chiavi[0], chiavi[4], chiavi[2], chiavi[1]}) {
        Recordset rs = db.OpenTable("TESTI");
        rs.AddNew();
        rs.SetField("cTesto", k);
        rs.Update();
    }
    auto piena = [](const QString& k) { return k + QString(kLarghezza - k.size(), u' '); };
    Recordset rs = db.OpenTable("TESTI", "TAG_B");
    for (int i = 0; i < chiavi.size(); ++i) {
        rs.Seek("=", chiavi[i]);
        ASSERT_FALSE(rs.NoMatch()) << i;
        EXPECT_EQ(Mostra(rs.Field("cTesto").toString()), Mostra(piena(chiavi[i]))) << i;
        rs.Seek(">", chiavi[i]);
        if (i + 1 < chiavi.size())
            EXPECT_EQ(Mostra(rs.Field("cTesto").toString()), Mostra(piena(chiavi[i + 1]))) << i;
        else
            EXPECT_TRUE(rs.NoMatch());
        rs.Seek("<", chiavi[i]);
        if (i > 0)
            EXPECT_EQ(Mostra(rs.Field("cTesto").toString()), Mostra(piena(chiavi[i - 1]))) << i;
        else
            EXPECT_TRUE(rs.NoMatch());
    }
    // Forward with a write at every row (the walk starts again after the
    // row's key), then backward (each step looks for the key before).
    QStringList avanti, indietro;
    rs.MoveFirst();
    for (int passi = 0; !rs.Eof() && passi < 10; ++passi) {
        avanti << rs.Field("cTesto").toString();
        rs.Edit();
        rs.SetField("cNote", QStringLiteral("visto"));
        rs.Update();
        rs.MoveNext();
    }
    rs.MoveLast();
    for (int passi = 0; !rs.Bof() && passi < 10; ++passi) {
        indietro.prepend(rs.Field("cTesto").toString());
        rs.MovePrevious();
    }
    QStringList attese;
    for (const QString& k : chiavi) attese << piena(k);
    EXPECT_EQ(Mostra(avanti.join(u'/')), Mostra(attese.join(u'/')));
    EXPECT_EQ(Mostra(indietro.join(u'/')), Mostra(attese.join(u'/')));
}

TEST_F(TestiEsatti, LeFunzioniDelDialettoRestituisconoIlTestoComeDato)
{
    for (const Caso& c : Casi()) {
        SCOPED_TRACE(c.nome);
        db.Execute("DELETE * FROM TESTI");
        db.Execute("INSERT INTO TESTI (cNote) VALUES (?)", {c.testo});
        const int id = Ultimo();
        struct Funzione {
            const char* espressione;
            std::function<QString(const QString&)> atteso;
        };
        const Funzione funzioni[] = {
            {"Left(cNote, 100)", [](const QString& s) { return s; }},
            {"Mid(cNote, 1)", [](const QString& s) { return s; }},
            {"UCase(cNote)", [](const QString& s) { return s.toUpper(); }},
            {"LCase(cNote)", [](const QString& s) { return s.toLower(); }},
        };
        for (const Funzione& f : funzioni) {
            db.Execute(QStringLiteral("UPDATE TESTI SET cNote = %1").arg(QLatin1String(f.espressione)));
            EXPECT_EQ(Conservato(id, "cNote"), Esadecimale(f.atteso(c.testo))) << f.espressione;
            db.Execute("UPDATE TESTI SET cNote = ?", {c.testo});
        }
        Recordset rs = db.OpenQuery("SELECT Len(cNote) AS n FROM TESTI");
        EXPECT_EQ(rs.Field("n").toInt(), c.testo.size());
    }
}
