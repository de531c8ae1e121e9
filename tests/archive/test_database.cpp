// The database layer: opening, definitions, record sets, seek, the old
// dialect's statements, field checks and the exact storage of texts.
#include <QFile>

#include <functional>
#include <optional>

#include <sqlite3.h>

#include "Ambiente.h"
#include "platform/Database.h"

using namespace obx;
using obx::test::NumeroErrore;

namespace {

// Fixture for every TEST_F below: gtest builds a new instance per test, so each test starts from a
// fresh file in its own temporary folder, holding two tables and no rows.
class DatabaseTest : public ::testing::Test {
protected:
    // Create must come before CreateTable, and each table before its indexes. Later tests rely on
    // the widths set here: cNome holds 10 characters and cTesto 120.
    void SetUp() override
    {
        percorso = dir.Percorso("prova.db");
        db.Create(percorso);
        db.CreateTable("PERSONE", {{"bCodice", TipoCampo::Byte, 0, kAttrAggiornabile},
                                   {"cNome", TipoCampo::Text, 10, kAttrAggiornabile},
                                   {"iNumero", TipoCampo::Integer, 0, kAttrAggiornabile},
                                   {"nPosto", TipoCampo::Single, 0, kAttrAggiornabile},
                                   {"dQuando", TipoCampo::Date, 0, kAttrAggiornabile},
                                   {"cNote", TipoCampo::Memo, 0, kAttrAggiornabile}});
        // Read back in the introspection test as primary and unique. TAG_B below is neither, so it
        // accepts duplicate names.
        db.CreateIndex("PERSONE", {"TAG_A", {"bCodice"}, true, true});
        db.CreateIndex("PERSONE", {"TAG_B", {"cNome"}, false, false});
        // lCodice is numbered by the database: the test of automatic numbering expects 1, 2, 3 for
        // three added rows, and a refusal when a value is set by hand.
        db.CreateTable("RIGHE", {{"lCodice", TipoCampo::Long, 0, kAttrAggiornabile | kAttrAutoIncremento},
                                 {"cTesto", TipoCampo::Text, 120, kAttrAggiornabile}});
        db.CreateIndex("RIGHE", {"TAG_A", {"lCodice"}, true, true});
    }

    // Each call opens its own record set on TAG_A, which is destroyed on return. The test on
    // shared access relies on this to find the file free after the calls. Names longer than 10
    // characters are cut to fit cNome.
    void Aggiungi(int codice, const QString& nome, int numero = 0)
    {
        Recordset rs = db.OpenTable("PERSONE", "TAG_A");
        rs.AddNew();
        rs.SetField("bCodice", codice);
        rs.SetField("cNome", nome);
        rs.SetField("iNumero", numero);
        rs.Update();
    }

    // Members are destroyed in reverse order of declaration, so db goes before the folder that
    // holds its file.
    test::Cartella dir;
    QString percorso;
    Database db;
};

}  // namespace

// Open must not create a missing file: the call fails with kFileNonTrovato, nothing appears on
// disk and the object stays closed.
TEST(DatabaseApertura, FileMancanteNonVieneCreato)
{
    test::Cartella dir;
    Database db;
    const QString p = dir.Percorso("manca.db");
    EXPECT_EQ(NumeroErrore([&] { db.Open(p); }), errdb::kFileNonTrovato);
    EXPECT_FALSE(QFile::exists(p));
    EXPECT_FALSE(db.IsOpen());
}

// Four kilobytes of 'x' carry no valid header, so Open must fail with kFormatoNonRiconosciuto
// rather than open the file.
TEST(DatabaseApertura, FileCheNonEUnArchivioVieneRifiutatoSubito)
{
    test::Cartella dir;
    const QString p = dir.Percorso("finto.db");
    QFile f(p);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
    f.close();
    Database db;
    EXPECT_EQ(NumeroErrore([&] { db.Open(p); }), errdb::kFormatoNonRiconosciuto);
    EXPECT_FALSE(db.IsOpen());
}

// The inner scope ends the first Database before the second one touches the same path.
TEST(DatabaseApertura, CreazioneSuFileEsistenteRifiutata)
{
    test::Cartella dir;
    const QString p = dir.Percorso("a.db");
    {
        Database db;
        db.Create(p);
        db.Close();
    }
    Database db;
    // A refused Create leaves the existing file intact: it still opens, with no tables in it.
    EXPECT_EQ(NumeroErrore([&] { db.Create(p); }), errdb::kDatabaseEsistente);
    db.Open(p);
    EXPECT_TRUE(db.IsOpen());
    EXPECT_TRUE(db.TableNames().isEmpty());
}

TEST_F(DatabaseTest, IntrospezioneDiCampiEIndici)
{
    EXPECT_EQ(db.TableNames(), QStringList({"PERSONE", "RIGHE"}));
    // Fields come back in definition order, so index 1 is cNome and index 5 is cNote.
    const auto campi = db.Fields("PERSONE");
    ASSERT_EQ(campi.size(), 6u);
    EXPECT_EQ(campi[1].nome, "cNome");
    EXPECT_EQ(campi[1].tipo, TipoCampo::Text);
    EXPECT_EQ(campi[1].dimensione, 10);
    EXPECT_EQ(campi[0].tipo, TipoCampo::Byte);
    EXPECT_EQ(campi[3].tipo, TipoCampo::Single);
    EXPECT_EQ(campi[4].tipo, TipoCampo::Date);
    EXPECT_EQ(campi[5].tipo, TipoCampo::Memo);
    const DefCampo chiave = db.Field("RIGHE", "lCodice");
    EXPECT_EQ(chiave.tipo, TipoCampo::Long);
    // Attributes are bit flags and come back combined exactly as given to CreateTable.
    EXPECT_EQ(chiave.attributi, kAttrAggiornabile | kAttrAutoIncremento);
    const auto indici = db.Indexes("PERSONE");
    ASSERT_EQ(indici.size(), 2u);
    EXPECT_EQ(indici[0].nome, "TAG_A");
    EXPECT_TRUE(indici[0].primario);
    EXPECT_TRUE(indici[0].unico);
    EXPECT_EQ(indici[1].nome, "TAG_B");
    EXPECT_FALSE(indici[1].unico);
    EXPECT_EQ(indici[1].campi, QStringList({"cNome"}));
    // The same name on another table is another index.
    EXPECT_TRUE(db.IndexExists("RIGHE", "TAG_A"));
    // TAG_A already exists on PERSONE, so a second index of that name fails even on a different
    // field.
    EXPECT_EQ(NumeroErrore([&] {
                  db.CreateIndex("PERSONE", {"TAG_A", {"cNome"}, false, false});
              }),
              errdb::kIndiceEsistente);
    // An unknown index is reported with kCampoNonTrovato.
    EXPECT_EQ(NumeroErrore([&] { db.DropIndex("PERSONE", "TAG_Z"); }), errdb::kCampoNonTrovato);
    db.DropIndex("PERSONE", "TAG_B");
    EXPECT_FALSE(db.IndexExists("PERSONE", "TAG_B"));
    EXPECT_EQ(NumeroErrore([&] { db.Fields("NESSUNA"); }), errdb::kTabellaNonTrovata);
}

TEST_F(DatabaseTest, OgniCarattereDaZeroA255SiRilegge)
{
    // Three strings of 120 characters cover every code 0..255, code 0 at
    // the start, in the middle and at the end.
    QStringList testi;
    // The bases 0, 120 and 136 give the ranges 0–119, 120–239 and 136–255, which together cover
    // every code from 0 to 255.
    for (int base : {0, 120, 136}) {
        QString s;
        for (int i = 0; i < 120; ++i) s += QChar(char16_t((base + i) % 256));
        testi << s;
    }
    // 120 characters of code 0, with code 57 at index 57.
    QString zeri(120, QChar(0));
    zeri[57] = QChar(57);
    testi << zeri;
    for (const QString& s : testi) {
        Recordset rs = db.OpenTable("RIGHE", "TAG_A");
        rs.AddNew();
        rs.SetField("cTesto", s);
        rs.Update();
        // After Update the current row stays where it was, so the bookmark of the last change is
        // needed to read back the row just added.
        rs.SetBookmark(rs.LastModified());
        EXPECT_EQ(rs.Field("cTesto").toString(), s);
    }
    // Closing and reopening makes the second check read from the file rather than from memory.
    db.Close();
    db.Open(percorso);
    // lCodice grows from 1 in order of insertion, so TAG_A gives the rows back in the order of
    // testi.
    Recordset rs = db.OpenTable("RIGHE", "TAG_A");
    for (const QString& s : testi) {
        ASSERT_FALSE(rs.Eof());
        const QString letto = rs.Field("cTesto").toString();
        // The length check shows that no code 0 is dropped and no blank is added to a
        // 120-character value.
        ASSERT_EQ(letto.size(), 120);
        EXPECT_EQ(letto, s);
        rs.MoveNext();
    }
    // Through a statement with a bound value and a query as well.
    db.Execute("UPDATE RIGHE SET cTesto = ? WHERE lCodice = 1", {testi[1]});
    Recordset q = db.OpenQuery("SELECT cTesto FROM RIGHE WHERE lCodice = ?", {1});
    EXPECT_EQ(q.Field("cTesto").toString(), testi[1]);
}

TEST_F(DatabaseTest, SeekSuEntrambiGliIndici)
{
    Aggiungi(5, "Rossi");
    Aggiungi(2, "Bianchi");
    Aggiungi(9, "rossi");
    Aggiungi(7, "Verdi");
    Recordset rs = db.OpenTable("PERSONE", "TAG_A");
    struct Caso {
        const char* op;
        int chiave;
        bool trovato;
        int codice;
    };
    // Keys on TAG_A are 2, 5, 7, 9. For example, ">=" 6 lands on 7, "<=" 6 lands on 5, "<" 2 finds
    // nothing, and "=" 300 just finds nothing, with no error although 300 is outside the byte
    // range.
    const Caso casi[] = {
        {"=", 7, true, 7},  {"=", 6, false, 0}, {">=", 6, true, 7}, {">", 7, true, 9},    {">", 9, false, 0},
        {"<=", 6, true, 5}, {"<", 2, false, 0}, {"<", 9, true, 7},  {"=", 300, false, 0},
    };
    // The operator and key streamed after each check name the failing case.
    for (const Caso& c : casi) {
        rs.Seek(c.op, c.chiave);
        EXPECT_EQ(!rs.NoMatch(), c.trovato) << c.op << c.chiave;
        if (c.trovato) EXPECT_EQ(rs.Field("bCodice").toInt(), c.codice) << c.op << c.chiave;
    }
    // TAG_B: duplicates allowed, case ignored, the first in index order found.
    rs.SetIndex("TAG_B");
    // SetIndex moves to the first row in the new order. cNome is padded to 10 characters, hence
    // the trim.
    EXPECT_EQ(rs.Field("cNome").toString().trimmed(), "Bianchi");
    // With case ignored, "ROSSI" matches both "Rossi" (code 5) and "rossi" (code 9). The seek
    // stops on 5, and MoveNext then reaches 9.
    rs.Seek("=", "ROSSI");
    ASSERT_FALSE(rs.NoMatch());
    EXPECT_EQ(rs.Field("bCodice").toInt(), 5);
    rs.MoveNext();
    EXPECT_EQ(rs.Field("bCodice").toInt(), 9);
    rs.MoveNext();
    // "Verdi" comes back with five blanks added to fill the width of 10.
    EXPECT_EQ(rs.Field("cNome").toString(), "Verdi     ");
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof());
    // The first name at or after "S", case ignored, is "Verdi", code 7.
    rs.Seek(">=", "S");
    EXPECT_EQ(rs.Field("bCodice").toInt(), 7);
    // A failed seek leaves the current row where it was.
    rs.Seek("=", "Neri");
    EXPECT_TRUE(rs.NoMatch());
    EXPECT_EQ(rs.Field("bCodice").toInt(), 7);
    EXPECT_EQ(NumeroErrore([&] { rs.Seek("~", 1); }), errdb::kSintassi);
    // A table record set opened without an index cannot seek and reports kSenzaIndice.
    Recordset senza = db.OpenTable("PERSONE");
    EXPECT_EQ(NumeroErrore([&] { senza.Seek("=", 1); }), errdb::kSenzaIndice);
    // A text written by a statement without its blanks is still found.
    db.Execute("INSERT INTO PERSONE (bCodice, cNome) VALUES (11, 'Neri')");
    rs.Seek("=", "Neri");
    ASSERT_FALSE(rs.NoMatch());
    EXPECT_EQ(rs.Field("bCodice").toInt(), 11);
}

TEST_F(DatabaseTest, MovimentiInizioFineEModifiche)
{
    Recordset rs = db.OpenTable("PERSONE", "TAG_A");
    // An empty record set is at both ends at once, and reading or moving reports kNessunRecord.
    EXPECT_TRUE(rs.Eof());
    EXPECT_TRUE(rs.Bof());
    EXPECT_EQ(rs.RecordCount(), 0);
    EXPECT_EQ(NumeroErrore([&] { rs.Field("cNome"); }), errdb::kNessunRecord);
    EXPECT_EQ(NumeroErrore([&] { rs.MoveNext(); }), errdb::kNessunRecord);
    Aggiungi(3, "Tre");
    Aggiungi(1, "Uno");
    // Rows added by Aggiungi through another record set are visible here after MoveFirst.
    rs.MoveFirst();
    EXPECT_EQ(rs.Field("bCodice").toInt(), 1);
    // After AddNew and Update the current row stays the one before.
    rs.AddNew();
    rs.SetField("bCodice", 2);
    rs.Update();
    EXPECT_EQ(rs.Field("bCodice").toInt(), 1);
    rs.MoveNext();
    EXPECT_EQ(rs.Field("bCodice").toInt(), 2);
    rs.Edit();
    rs.SetField("cNome", "Due");
    rs.Update();
    EXPECT_EQ(rs.Field("cNome").toString(), "Due       ");
    // nPosto was never set, so it reads as an invalid QVariant, meaning null.
    EXPECT_FALSE(rs.Field("nPosto").isValid());  // Null
    // After Delete the position stays on the deleted row: reading fails with kRecordEliminato
    // until a move, and MoveNext reaches the following row, 3.
    rs.Delete();
    EXPECT_EQ(NumeroErrore([&] { rs.Field("cNome"); }), errdb::kRecordEliminato);
    rs.MoveNext();
    EXPECT_EQ(rs.Field("bCodice").toInt(), 3);
    rs.MoveLast();
    EXPECT_EQ(rs.Field("bCodice").toInt(), 3);
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof());
    rs.MovePrevious();
    EXPECT_EQ(rs.Field("bCodice").toInt(), 3);
    // From row 3 the first MovePrevious reaches 1 and the second goes before the first row.
    rs.MovePrevious();
    rs.MovePrevious();
    EXPECT_TRUE(rs.Bof());
    EXPECT_EQ(rs.RecordCount(), 2);
    // Primary key without a value, duplicate key.
    rs.AddNew();
    rs.SetField("cNome", "Senza");
    // bCodice carries the primary index, so leaving it null makes Update fail.
    EXPECT_EQ(NumeroErrore([&] { rs.Update(); }), errdb::kNullInIndice);
    rs.CancelUpdate();
    rs.AddNew();
    rs.SetField("bCodice", 3);
    EXPECT_EQ(NumeroErrore([&] { rs.Update(); }), errdb::kValoreDuplicato);
    // A failed Update keeps the added row open for editing. Only CancelUpdate ends it, after which
    // SetField fails with kSenzaModifica.
    EXPECT_EQ(NumeroErrore([&] { rs.SetField("cNome", "x"); }), 0);  // still adding
    rs.CancelUpdate();
    EXPECT_EQ(NumeroErrore([&] { rs.SetField("cNome", "x"); }), errdb::kSenzaModifica);
    EXPECT_EQ(rs.RecordCount(), 2);
    // Emptied row by row: at both ends once moved off the last row.
    rs.MoveFirst();
    rs.Delete();
    rs.MoveNext();
    rs.Delete();
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof());
    EXPECT_TRUE(rs.Bof());
}

TEST_F(DatabaseTest, ValoriControllatiSulCampo)
{
    Recordset rs = db.OpenTable("PERSONE", "TAG_A");
    rs.AddNew();
    struct Caso {
        const char* campo;
        QVariant valore;
        int errore;
        QVariant letto;
    };
    // Byte takes 0 to 255 and Integer takes -32768 to 32767, so 256, -1 and 40000 overflow. Texts
    // are cut or padded to 10 characters, and numbers become text. A Single reads back as its
    // float value, double(1.1f). "31/12/2025" can only be day first. A Memo is not limited to the
    // field's width.
    const Caso casi[] = {
        {"bCodice", 256, errdb::kOverflow, {}},
        {"bCodice", -1, errdb::kOverflow, {}},
        {"bCodice", "12", 0, 12},
        {"bCodice", 2.5, 0, 2},  // rounded to the even number
        {"iNumero", 40000, errdb::kOverflow, {}},
        {"iNumero", "abc", errdb::kConversione, {}},
        {"iNumero", -32768, 0, -32768},
        {"cNome", "Un nome troppo lungo", 0, "Un nome tr"},
        {"cNome", "", 0, "          "},
        {"cNome", 42, 0, "42        "},
        {"nPosto", 1.1, 0, double(1.1f)},
        {"dQuando", "31/12/2025 10:30", 0, QDateTime(QDate(2025, 12, 31), QTime(10, 30))},
        {"dQuando", "non è una data", errdb::kConversione, {}},
        {"cNote", QString(5000, u'x'), 0, QString(5000, u'x')},
    };
    for (const Caso& c : casi) {
        // The value read back is compared only when the case expects no error.
        EXPECT_EQ(NumeroErrore([&] { rs.SetField(c.campo, c.valore); }), c.errore) << c.campo;
        if (!c.errore) EXPECT_EQ(rs.Field(c.campo), c.letto) << c.campo;
    }
    rs.SetField("nPosto", QVariant());
    EXPECT_FALSE(rs.Field("nPosto").isValid());
    // Cancelling leaves the table empty, so none of these values is stored.
    rs.CancelUpdate();
}

TEST_F(DatabaseTest, NumerazioneAutomaticaMaiRiusata)
{
    Recordset rs = db.OpenTable("RIGHE", "TAG_A");
    for (int i = 0; i < 3; ++i) {
        rs.AddNew();
        // Setting the automatic number by hand fails with kSoloLettura, even while adding.
        EXPECT_EQ(NumeroErrore([&] { rs.SetField("lCodice", 99); }), errdb::kSoloLettura);
        rs.SetField("cTesto", QString::number(i));
        rs.Update();
    }
    rs.MoveLast();
    EXPECT_EQ(rs.Field("lCodice").toInt(), 3);
    rs.Delete();
    rs.AddNew();
    // An Update with no field set is accepted here, since RIGHE needs only the automatic number.
    // The number is 4, not the freed 3, because numbers are never reused.
    rs.Update();
    rs.SetBookmark(rs.LastModified());
    EXPECT_EQ(rs.Field("lCodice").toInt(), 4);
}

TEST_F(DatabaseTest, IstruzioniNelDialettoDelProgramma)
{
    Aggiungi(1, "Rossi", 1);
    Aggiungi(2, "Rosa", 2);
    Aggiungi(3, "Ro*si", 3);
    Aggiungi(4, "R2", 4);
    auto conta = [&](const QString& sql) {
        Recordset q = db.OpenQuery(sql);
        return q.RecordCount();
    };
    // Names are Rossi, Rosa, Ro*si and R2. In LIKE, * stands for any run of characters, ? for one
    // character, # for one digit, [*] for a literal star and [!o] for any character but o, and
    // case is ignored. So 'Ros*' and 'R?s*' both match Rossi and Rosa, while 'R#*' and 'R[!o]*'
    // match only R2.
    EXPECT_EQ(conta("SELECT * FROM PERSONE WHERE cNome LIKE 'Ros*';"), 2);
    EXPECT_EQ(conta("SELECT * FROM PERSONE WHERE cNome LIKE 'R?s*'"), 2);
    EXPECT_EQ(conta("SELECT * FROM PERSONE WHERE cNome LIKE 'R#*'"), 1);
    EXPECT_EQ(conta("SELECT * FROM PERSONE WHERE cNome LIKE 'ro[*]si*'"), 1);
    EXPECT_EQ(conta("SELECT * FROM PERSONE WHERE cNome LIKE 'R[!o]*'"), 1);
    EXPECT_EQ(conta("SELECT * FROM PERSONE WHERE cNome LIKE 'ros%'"), 0);  // % is a plain character
    // Double quotes delimit a string, and with case ignored "ROSSI     " equals the padded
    // "Rossi".
    EXPECT_EQ(conta("SELECT * FROM PERSONE WHERE cNome = \"ROSSI     \""), 1);
    EXPECT_EQ(conta("SELECT TOP 2 * FROM PERSONE ORDER BY bCodice"), 2);
    // & joins texts. Left(cNome, 2) is "Ro" for Rossi, Rosa and Ro*si, which gives 3.
    EXPECT_EQ(conta("SELECT * FROM PERSONE WHERE Left(cNome, 2) & 'x' = 'Rox'"), 3);
    // iNumero runs 1 to 4. Mod 2 = 0 holds for 2 and 4, and the comparison's result can itself be
    // compared with True.
    EXPECT_EQ(conta("SELECT * FROM PERSONE WHERE (iNumero Mod 2 = 0) = True"), 2);
    // Date literals between # are month first and accept a 12-hour time, so 9:05:00 PM reads back
    // as 21:05.
    db.Execute("UPDATE PERSONE SET dQuando = #1/15/2026 9:05:00 PM# WHERE bCodice = 1");
    EXPECT_EQ(conta("SELECT * FROM PERSONE WHERE dQuando >= #1/15/2026# AND dQuando < #01/16/2026#"), 1);
    Recordset q = db.OpenQuery("SELECT * FROM PERSONE WHERE bCodice = 1");
    EXPECT_EQ(q.Field("dQuando").toDateTime(), QDateTime(QDate(2026, 1, 15), QTime(21, 5)));
    // Execute returns the number of rows affected. Only code 4 matches 'R*' with bCodice > 3.
    EXPECT_EQ(db.Execute("DELETE * FROM PERSONE WHERE cNome LIKE 'R*' AND bCodice > 3;"), 1);
    EXPECT_EQ(db.Execute("DELETE PERSONE.* FROM PERSONE WHERE bCodice = 3"), 1);
    // Definitions in the old dialect.
    db.Execute("ALTER TABLE PERSONE ADD COLUMN cExtra TEXT(5)");
    EXPECT_EQ(db.Field("PERSONE", "cExtra").dimensione, 5);
    // COUNTER maps to the automatic number, and SINGLE and MEMO map to Single and Memo.
    db.Execute("CREATE TABLE NUOVA (lId COUNTER, cNome TEXT(20), nValore SINGLE, xSi YESNO, cTesto MEMO)");
    EXPECT_EQ(db.Field("NUOVA", "lId").attributi & kAttrAutoIncremento, kAttrAutoIncremento);
    EXPECT_EQ(db.Field("NUOVA", "nValore").tipo, TipoCampo::Single);
    EXPECT_EQ(db.Field("NUOVA", "cTesto").tipo, TipoCampo::Memo);
    db.Execute("CREATE INDEX TAG_A ON NUOVA (lId) WITH PRIMARY");
    db.Execute("CREATE INDEX TAG_B ON NUOVA (cNome)");
    ASSERT_EQ(db.Indexes("NUOVA").size(), 2u);
    EXPECT_TRUE(db.Indexes("NUOVA")[0].primario);
    // The ON clause picks the table, so PERSONE keeps its own TAG_A.
    db.Execute("DROP INDEX TAG_A ON NUOVA;");
    EXPECT_FALSE(db.IndexExists("NUOVA", "TAG_A"));
    EXPECT_TRUE(db.IndexExists("PERSONE", "TAG_A"));
}

TEST_F(DatabaseTest, IstruzioneNonEseguibileNonCambiaNulla)
{
    Aggiungi(1, "Uno");
    Aggiungi(2, "Due");
    struct Caso {
        const char* sql;
        int errore;
    };
    // None of these may change any row. UPDATE to 5 would succeed on the first row and collide on
    // the second, and the checks below show that the first row still holds 1. Execute refuses a
    // SELECT with kOperazioneNonValida, since it returns no record set.
    const Caso casi[] = {
        {"DELETE * FROM PERSONE; DELETE * FROM RIGHE", errdb::kNonTraducibile},
        {"SELECT * INTO COPIA FROM PERSONE", errdb::kNonTraducibile},
        {"TRANSFORM Count(bCodice) SELECT cNome FROM PERSONE GROUP BY cNome PIVOT iNumero", errdb::kNonTraducibile},
        {"UPDATE PERSONE INNER JOIN RIGHE ON bCodice = lCodice SET cNome = 'x'", errdb::kNonTraducibile},
        {"UPDATE PERSONE SET dQuando = #32/13/2020#", errdb::kNonTraducibile},
        {"ALTER TABLE PERSONE ALTER COLUMN cNome TEXT(40)", errdb::kNonTraducibile},
        {"UPDATE PERSONE SET cNome = 'x", errdb::kSintassi},
        {"UPDATE PERSONE SET bCodice = 5", errdb::kValoreDuplicato},  // the second row would collide
        {"DELETE * FROM NESSUNA", errdb::kTabellaNonTrovata},
        {"SELECT * FROM PERSONE", errdb::kOperazioneNonValida},
    };
    for (const Caso& c : casi) EXPECT_EQ(NumeroErrore([&] { db.Execute(c.sql); }), c.errore) << c.sql;
    Recordset rs = db.OpenTable("PERSONE", "TAG_A");
    EXPECT_EQ(rs.RecordCount(), 2);
    EXPECT_EQ(rs.Field("bCodice").toInt(), 1);
    EXPECT_EQ(rs.Field("cNome").toString().trimmed(), "Uno");
    EXPECT_FALSE(rs.Field("dQuando").isValid());
}

TEST_F(DatabaseTest, RecordsetDiQueryModificabileSeSuUnaTabella)
{
    Aggiungi(1, "Uno");
    Aggiungi(2, "Due");
    // A query over a single table gives an updatable dynaset. DESC puts code 2 first.
    Recordset q = db.OpenQuery("SELECT * FROM PERSONE WHERE bCodice >= ? ORDER BY bCodice DESC", {1});
    EXPECT_EQ(q.Type(), TipoRecordset::Dynaset);
    ASSERT_TRUE(q.Updatable());
    EXPECT_EQ(q.Field("bCodice").toInt(), 2);
    q.Edit();
    q.SetField("cNome", "Secondo");
    q.Update();
    q.AddNew();
    q.SetField("bCodice", 3);
    q.Update();
    // A row added through the query counts at once in its RecordCount.
    EXPECT_EQ(q.RecordCount(), 3);
    // Both the change and the new row are found through a table record set, so they reach PERSONE.
    Recordset rs = db.OpenTable("PERSONE", "TAG_A");
    rs.Seek("=", 2);
    EXPECT_EQ(rs.Field("cNome").toString().trimmed(), "Secondo");
    rs.Seek("=", 3);
    EXPECT_FALSE(rs.NoMatch());
    // An aggregate cannot be updated: Edit fails with kSoloLettura, and Seek is refused on any
    // query.
    Recordset agg = db.OpenQuery("SELECT count(*) AS n FROM PERSONE");
    EXPECT_FALSE(agg.Updatable());
    EXPECT_EQ(agg.Field("n").toInt(), 3);
    EXPECT_EQ(NumeroErrore([&] { agg.Edit(); }), errdb::kSoloLettura);
    EXPECT_EQ(NumeroErrore([&] { agg.Seek("=", 1); }), errdb::kOperazioneNonValida);
}

TEST_F(DatabaseTest, OgniScritturaEDurevoleAlRitorno)
{
    Aggiungi(1, "Uno");
    // Another connection (another program) sees the row at once.
    Database altro;
    altro.Open(percorso);
    EXPECT_EQ(altro.RowCount("PERSONE"), 1);
    altro.Close();
}

TEST_F(DatabaseTest, ChiusuraInvalidaIRecordset)
{
    Aggiungi(1, "Uno");
    Recordset rs = db.OpenTable("PERSONE", "TAG_A");
    // Closing the database invalidates record sets still open on it. Afterwards both reading and
    // Execute report kDatabaseChiuso.
    db.Close();
    EXPECT_FALSE(rs.IsOpen());
    EXPECT_EQ(NumeroErrore([&] { rs.Field("cNome"); }), errdb::kDatabaseChiuso);
    EXPECT_EQ(NumeroErrore([&] { db.Execute("DELETE * FROM PERSONE"); }), errdb::kDatabaseChiuso);
    db.Close();  // harmless when closed
}

TEST_F(DatabaseTest, AperturaEsclusivaTieneFuoriAltriProgrammi)
{
    db.Close();
    // The second argument opens the file exclusively. This connection can still write, but a
    // second one fails with kFileInUso until Close.
    db.Open(percorso, true);
    Aggiungi(1, "Uno");
    Database altro;
    EXPECT_EQ(NumeroErrore([&] { altro.Open(percorso); }), errdb::kFileInUso);
    EXPECT_FALSE(altro.IsOpen());
    db.Close();
    altro.Open(percorso);
    EXPECT_EQ(altro.RowCount("PERSONE"), 1);
}

namespace {

// Another program's connection to the file, which waits for no lock.
class AltraConnessione {
public:
    // READWRITE without CREATE makes a missing file fail to open. A busy timeout of 0 makes the
    // engine report SQLITE_BUSY at once instead of waiting for a lock.
    explicit AltraConnessione(const QString& percorso)
    {
        EXPECT_EQ(sqlite3_open_v2(QFile::encodeName(percorso).constData(), &m_h, SQLITE_OPEN_READWRITE, nullptr),
                  SQLITE_OK);
        sqlite3_busy_timeout(m_h, 0);
    }
    // The handle is owned by this object, so copies are deleted to keep it from being closed
    // twice.
    ~AltraConnessione() { sqlite3_close_v2(m_h); }
    AltraConnessione(const AltraConnessione&) = delete;
    AltraConnessione& operator=(const AltraConnessione&) = delete;

    // The engine's answer to the statement, SQLITE_OK when it ran.
    int Esegue(const char* sql) { return sqlite3_exec(m_h, sql, nullptr, nullptr, nullptr); }
    // Whether it can take the whole file for writing now.
    bool PrendeIlFile()
    {
        // BEGIN EXCLUSIVE succeeds only when no other connection holds a lock that blocks writing.
        const bool preso = Esegue("BEGIN EXCLUSIVE") == SQLITE_OK;
        // The rollback frees the lock at once, so the probe itself never holds the file between
        // checks.
        if (preso) EXPECT_EQ(Esegue("ROLLBACK"), SQLITE_OK);
        return preso;
    }

private:
    // The engine's connection handle, closed by the destructor.
    sqlite3* m_h = nullptr;
};

}  // namespace

// A statement or a record set that is finished lets the file go at once:
// another program can take it for writing (and drop a table), where a walk
// of a table left standing in the middle keeps it locked.
TEST_F(DatabaseTest, UnaLetturaFinitaLasciaLArchivioAgliAltri)
{
    // Rows with codes 1 to 5, names "Nome 1" to "Nome 5" and iNumero equal to the code.
    for (int i = 1; i <= 5; ++i) Aggiungi(i, QStringLiteral("Nome %1").arg(i), i);
    AltraConnessione altra(percorso);
    // The file must be free before any probe, once the record sets of Aggiungi are gone.
    ASSERT_TRUE(altra.PrendeIlFile());

    // Leaves the record set on its third row with rows still ahead. An ASSERT inside a lambda
    // returns only from the lambda.
    auto aMeta = [&](Recordset& rs) {
        rs.MoveFirst();
        rs.MoveNext();
        rs.MoveNext();
        ASSERT_FALSE(rs.Eof());
    };
    {
        // The control: a walk standing in the middle holds the file.
        Recordset rs = db.OpenTable("PERSONE", "TAG_A");
        // The block's end destroys rs, so its hold ends before the probes below.
        aMeta(rs);
        EXPECT_FALSE(altra.PrendeIlFile()) << "a walk in the middle should hold the file";
    }

    struct Strada {
        const char* nome;
        std::function<void()> legge;
    };
    // Keeps a record set alive after its lambda returns. It is reset after each probe so the next
    // one starts with nothing held.
    std::optional<Recordset> tenuto;  // left open once its reading is over
    const Strada strade[] = {
        {"istruzione",
         [&] {
             // Bound values in order: 1 is added to iNumero of codes 3, 4 and 5.
             db.Execute("UPDATE PERSONE SET iNumero = iNumero + ? WHERE bCodice > ?", {1, 2});
         }},
        {"istruzione di un file di comandi", [&] { db.ExecuteEsterna("UPDATE PERSONE SET cNote = 'x';"); }},
        {"transazione confermata",
         [&] {
             // A committed and a rolled-back transaction must both release the file.
             db.BeginTrans();
             db.Execute("UPDATE PERSONE SET cNote = 'y'");
             db.CommitTrans();
         }},
        {"transazione annullata",
         [&] {
             db.BeginTrans();
             db.Execute("UPDATE PERSONE SET cNote = 'z'");
             db.Rollback();
         }},
        {"record set di query, lasciato aperto",
         [&] {
             // iNumero > 0 holds for every row, so the set is not empty. One move still leaves
             // rows ahead.
             tenuto.emplace(db.OpenQuery("SELECT * FROM PERSONE WHERE iNumero > ? ORDER BY cNome", {0}));
             ASSERT_FALSE(tenuto->Eof());
             tenuto->MoveNext();
         }},
        {"record set di tabella chiuso a meta'",
         [&] {
             // Closed midway through the walk. The next case instead lets the destructor end it at
             // the lambda's return.
             Recordset rs = db.OpenTable("PERSONE", "TAG_B");
             aMeta(rs);
             rs.Close();
         }},
        {"record set di tabella distrutto a meta'",
         [&] {
             Recordset rs = db.OpenTable("PERSONE", "TAG_A");
             aMeta(rs);
         }},
        {"record set di tabella letto fino in fondo, lasciato aperto",
         [&] {
             // Read until Eof and kept open.
             tenuto.emplace(db.OpenTable("PERSONE", "TAG_A"));
             while (!tenuto->Eof()) tenuto->MoveNext();
         }},
        {"record set di tabella, Seek, lasciato aperto",
         [&] {
             tenuto.emplace(db.OpenTable("PERSONE", "TAG_B"));
             tenuto->Seek(">=", QStringLiteral("Nome 3"));
             ASSERT_FALSE(tenuto->NoMatch());
         }},
        {"record set di tabella, riga aggiunta",
         [&] {
             // Adds code 9, which makes the sixth row counted at the end.
             Recordset rs = db.OpenTable("PERSONE", "TAG_A");
             aMeta(rs);
             rs.AddNew();
             rs.SetField("bCodice", 9);
             rs.Update();
         }},
    };
    for (const Strada& s : strade) {
        // Labels any failure with the case's name.
        SCOPED_TRACE(s.nome);
        s.legge();
        EXPECT_TRUE(altra.PrendeIlFile());
        tenuto.reset();
    }
    // A definition goes through too, and this connection sees it.
    db.Execute("UPDATE PERSONE SET cNote = 'ultima'");
    // A DROP TABLE by the other connection succeeds, and db no longer sees RIGHE, so it does not
    // keep an old copy of the schema.
    ASSERT_EQ(altra.Esegue("DROP TABLE RIGHE"), SQLITE_OK);
    EXPECT_FALSE(db.TableExists("RIGHE"));
    // Five rows from the start plus code 9 added in the last case.
    EXPECT_EQ(db.RowCount("PERSONE"), 6);
}
