// Reading the archive: a row the engine cannot produce in the middle of a
// query is an error, never the end of the rows; and the archive's own
// scanning functions (LIKE, GLOB, instr, replace, the trims) give the
// engine's results and stop inside one long call when the connection's
// stop check asks.
#include <sqlite3.h>

#include <QSqlQuery>
#include <QString>
#include <random>
#include <string>
#include <vector>

#include "Ambiente.h"
#include "platform/Database.h"
#include "platform/Errore.h"
#include "shell/Globali.h"

using namespace obx;

namespace {

// What a statement gives: the quoted value of its one row, or the engine's
// message after "errore: ".
std::string Valuta(sqlite3* db, const std::string& espressione)
{
    // Wrapping the expression in quote() makes the answer show its type as well as its value: text
    // comes back quoted, numbers bare, NULL as NULL and blobs as X'..'. For example,
    // replace('abcabc', 'b', 'x') gives 'axcaxc' with its quotes, as the last test expects.
    sqlite3_stmt* st = nullptr;
    const std::string sql = "SELECT quote(" + espressione + ")";
    // A statement that cannot be prepared gets its own prefix, so a parse error never reads the
    // same as a failure while running.
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
        return "preparazione: " + std::string(sqlite3_errmsg(db));
    std::string out;
    // Only one step is taken, since a SELECT of one expression gives at most one row. Run-time
    // failures such as overflow or "interrupted" come out here, not at prepare.
    const int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW)
        out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    else
        out = "errore: " + std::string(sqlite3_errmsg(db));
    // The column text has already been copied into out, because the pointer is no longer valid
    // after finalize.
    sqlite3_finalize(st);
    return out;
}

// Each test gets a new archive file in its own folder. The handle must not be null, since the
// tests call the engine on it directly.
class LettureArchivio : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(test::NuovoArchivio(dir.Percorso("letture.db")));
        ASSERT_NE(dbArchivio.Motore(), nullptr);
    }
    void TearDown() override
    {
        // The stop check is cleared before closing, because its argument can point at a test's
        // local counter.
        dbArchivio.ImpostaFermaCalcolo(nullptr, nullptr);
        dbArchivio.Close();
    }
    test::Cartella dir;
};

// A stop check that stops at its first question, counting them.
int FermaSubito(void* p)
{
    // Each call adds one to the int it is given and returns nonzero, so the engine stops at its
    // first check; the tests expect exactly one call per long expression.
    ++*static_cast<int*>(p);
    return 1;
}

}  // namespace

TEST_F(LettureArchivio, AQueryThatFailsHalfwayIsAnErrorAndARequeryKeepsTheRows)
{
    // Eight rows with iPresentiEV from 1 to 8, bound as parameters.
    for (int i = 1; i <= 8; ++i)
        dbArchivio.Execute(QStringLiteral("INSERT INTO EVENTI (cNomeEV, iPresentiEV) VALUES (?, ?)"),
                           {QStringLiteral("e%1").arg(i), i});
    // Row 6 gives a number no integer holds; rows 1 to 5 come first.
    const QString sql = QStringLiteral(
        "SELECT cNomeEV, iif(iPresentiEV = ?, abs(-9223372036854775807 - 1 + 0 * iPresentiEV), iPresentiEV) AS n "
        "FROM EVENTI");
    // The broken row is placed in the middle, near the start and last. abs of the smallest 64-bit
    // integer overflows only when the engine reaches that row, so OpenQuery must throw rather than
    // return the rows read before it.
    for (const int guasta : {6, 2, 8}) {
        SCOPED_TRACE(guasta);
        try {
            Recordset rs = dbArchivio.OpenQuery(sql, {guasta});
            // Reaching this line would mean the failure was taken as the end of the rows.
            ADD_FAILURE() << "read as " << rs.RecordCount() << " rows";
        } catch (const Errore& e) {
            EXPECT_TRUE(e.Descrizione().contains(QLatin1String("integer overflow"))) << e.Descrizione().toStdString();
        }
    }
    // A record set read whole once keeps its rows when reading it again fails.
    sqlite3* h = dbArchivio.Motore();
    ASSERT_EQ(sqlite3_exec(h, "CREATE TABLE GUASTO (n); INSERT INTO GUASTO VALUES (1), (2), (3), (4)", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    // At first abs(n - 3) is small for every n from 1 to 4, so all four rows are read.
    Recordset rs = dbArchivio.OpenQuery(QStringLiteral("SELECT n, abs(n - 3 + 0 * n) AS a FROM GUASTO"));
    ASSERT_EQ(rs.RecordCount(), 4);
    // Row 3 becomes -9223372036854775805. Then n - 3 = -9223372036854775808, the smallest 64-bit
    // integer, and its abs overflows on the next read.
    ASSERT_EQ(
        sqlite3_exec(h, "UPDATE GUASTO SET n = -9223372036854775807 - 1 + 3 WHERE n = 3", nullptr, nullptr, nullptr),
        SQLITE_OK);
    EXPECT_THROW(rs.Requery(), Errore);
    // The failed Requery leaves the four rows read earlier, the last of them still n = 4.
    EXPECT_EQ(rs.RecordCount(), 4);
    rs.MoveLast();
    EXPECT_EQ(rs.Field(QStringLiteral("n")).toInt(), 4);

    // A walk of a table in the order of an index stops at the same row with
    // the same failure, never at an end of the table.
    QSqlQuery q(dbArchivio.Connessione());
    // The virtual column overflows only on the row where iPresentiEV = 6, so a walk fails there
    // and nowhere else.
    ASSERT_TRUE(q.exec(QStringLiteral("ALTER TABLE EVENTI ADD COLUMN xGuastoEV AS (CASE WHEN iPresentiEV = 6 THEN "
                                      "abs(-9223372036854775807 - 1 + 0 * iPresentiEV) END)")));
    // finish releases the ALTER statement before the table is opened on the same connection.
    q.finish();
    Recordset t = dbArchivio.OpenTable(cTabelle[3], QStringLiteral("TAG_A"));
    int lette = 0;
    try {
        for (; !t.Eof(); t.MoveNext()) ++lette;
        ADD_FAILURE() << "walked to the end";
    } catch (const Errore& e) {
        EXPECT_TRUE(e.Descrizione().contains(QLatin1String("integer overflow"))) << e.Descrizione().toStdString();
    }
    // lette counts only the rows passed before the throw: the five ahead of the failing one.
    EXPECT_EQ(lette, 5);
}

TEST_F(LettureArchivio, GlobInstrReplaceAndTrimGiveTheEnginesOwnResults)
{
    // The engine's own functions, on a connection of its own.
    sqlite3* motore = nullptr;
    // A separate in-memory connection gives the engine's built-in functions as the reference.
    ASSERT_EQ(sqlite3_open(":memory:", &motore), SQLITE_OK);
    // Both connections get the same limits, so limit errors match too. A 60-character GLOB pattern
    // is over 40, and doubling 60000 a's gives 120000 bytes, over 100000. Both fail with the same
    // message.
    sqlite3_limit(motore, SQLITE_LIMIT_LIKE_PATTERN_LENGTH, 40);
    const int limitePrima = sqlite3_limit(dbArchivio.Motore(), SQLITE_LIMIT_LIKE_PATTERN_LENGTH, 40);
    // -1 only reads the current limit, which is restored at the end.
    const int lunghezzaPrima = sqlite3_limit(dbArchivio.Motore(), SQLITE_LIMIT_LENGTH, -1);
    sqlite3_limit(motore, SQLITE_LIMIT_LENGTH, 100000);
    sqlite3_limit(dbArchivio.Motore(), SQLITE_LIMIT_LENGTH, 100000);
    const char* casi[] = {
        // GLOB
        "'abc' GLOB 'a*'",
        "'abc' GLOB 'A*'",
        "'abc' GLOB '*c'",
        "'abc' GLOB 'a?c'",
        "'ac' GLOB 'a?c'",
        "'abc' GLOB 'a?"
        "?c'",
        "'abc' GLOB '*'",
        "'' GLOB '*'",
        "'' GLOB '?'",
        "'' GLOB ''",
        "'a' GLOB ''",
        "'abc' GLOB '[abc]bc'",
        "'xbc' GLOB '[abc]bc'",
        "'xbc' GLOB '[^abc]bc'",
        "'b' GLOB '[a-c]'",
        "'d' GLOB '[a-c]'",
        "'c' GLOB '[a-c]'",
        "'a' GLOB '[a-c]'",
        "'-' GLOB '[a-]'",
        "']' GLOB '[]]'",
        "']' GLOB '[^]]'",
        "'a' GLOB '[a'",
        "'a]' GLOB '[a]]'",
        "'[' GLOB '[[]'",
        "'*' GLOB '[*]'",
        "'?' GLOB '[?]'",
        "'a' GLOB '[c-a]'",
        "'aXb' GLOB '*[X]*'",
        "'aXb' GLOB '*[Y]*'",
        "'ab' GLOB '*?'",
        "'ab' GLOB '*?"
        "?'",
        "'ab' GLOB '*?"
        "?"
        "?'",
        "'ab' GLOB '**b'",
        "'ab' GLOB '*?*b'",
        "'aaab' GLOB '*a*a*b'",
        "'aaa' GLOB '*a*a*b'",
        "'àèì' GLOB '?è?'",
        "'àèì' GLOB '*ì'",
        "'àèì' GLOB '[à-é]*'",
        "'àèì' GLOB '*è*'",
        "'ü' GLOB '[ü]'",
        "'日本語' GLOB '*本*'",
        "'日本語' GLOB '?"
        "?語'",
        "x'61ff62' GLOB 'a?b'",
        "'a' || x'c3' GLOB 'a?'",
        "x'c3a8' GLOB '?'",
        "x'e0808f' GLOB '?'",
        "x'eda080' GLOB '?'",
        "x'efbfbe' GLOB '?'",
        "123 GLOB '1*3'",
        "12.5 GLOB '*.5'",
        "NULL GLOB 'a'",
        "'a' GLOB NULL",
        "x'61' GLOB 'a'",
        "'a' GLOB x'61'",
        "glob('a*', 'abc')",
        "'abc' GLOB 'aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa'",
        "'ab' GLOB 'a' || char(0) || 'x'",
        // instr
        "instr('abcabc', 'ca')",
        "instr('abc', 'x')",
        "instr('abc', '')",
        "instr('', '')",
        "instr('', 'a')",
        "instr('àèìòù', 'ò')",
        "instr('日本語日本', '語日')",
        "instr(x'00610062', x'0062')",
        "instr(x'616263', 'c')",
        "instr('abc', x'63')",
        "instr(12345, 34)",
        "instr(1.5, '.')",
        "instr(NULL, 'a')",
        "instr('a', NULL)",
        "instr('aaa', 'aaaa')",
        "instr('abc', 'abc')",
        "instr(x'', x'')",
        "instr(x'c3a8c3a8', x'a8')",
        "instr('è' || x'a8', x'a8')",
        // replace
        "replace('abcabc', 'bc', 'X')",
        "replace('aaaa', 'aa', 'b')",
        "replace('abc', '', 'X')",
        "replace('abc', 'x', 'Y')",
        "replace('abc', 'b', '')",
        "replace('abc', 'b', 'bbb')",
        "replace('àèà', 'à', 'a')",
        "replace(NULL, 'a', 'b')",
        "replace('a', NULL, 'b')",
        "replace('a', 'a', NULL)",
        "replace(12345, 3, 'x')",
        "replace(x'616263', 'b', 'X')",
        "typeof(replace(x'616263', 'b', 'X'))",
        "replace('abc', x'62', 'Y')",
        "replace('', 'a', 'b')",
        "replace('abc', 'abcd', 'x')",
        "replace('abc', 'abc', '')",
        "length(replace(printf('%.*c', 300, 'a'), 'a', 'bb'))",
        "length(replace(printf('%.*c', 60000, 'a'), 'a', 'bb'))",
        "typeof(replace(1, 1, 2))",
        "replace(x'00', x'00', 'z')",
        // trim, ltrim, rtrim
        "trim('  ab  ')",
        "ltrim('  ab  ')",
        "rtrim('  ab  ')",
        "trim('xxabxx', 'x')",
        "trim('abcba', 'ab')",
        "ltrim('àèàb', 'à')",
        "rtrim('bàèà', 'èà')",
        "trim('abc', '')",
        "trim('', 'a')",
        "trim(NULL)",
        "trim('a', NULL)",
        "trim(1200, '0')",
        "typeof(trim(x'2061'))",
        "rtrim(x'61c3', x'c3')",
        "trim('aaa', 'a')",
        "rtrim('ab' || char(0) || 'c', 'c')",
        "replace('a' || char(0) || 'b', 'b', 'c')",
    };
    // Each case must match on the whole quoted output, error messages included.
    for (const char* e : casi) {
        SCOPED_TRACE(e);
        EXPECT_EQ(Valuta(dbArchivio.Motore(), e), Valuta(motore, e));
    }
    // And on texts and patterns drawn from the characters that matter,
    // malformed UTF-8 included, as texts and as blobs.
    std::mt19937 caso(20260512);
    // Besides wildcard and class characters, the pieces include a whole è, its lone lead byte, its
    // lone continuation byte and 0xff, giving malformed UTF-8.
    const std::vector<std::string> pezzi = {"a", "b", "*", "?", "[", "]", "^", "-", "\xc3\xa8", "\xc3", "\xa8", "\xff"};
    auto testo = [&](int massimo) {
        std::string esadecimale;
        // n ranges from 0 to massimo, so empty texts are drawn too.
        const int n = int(caso() % unsigned(massimo + 1));
        for (int i = 0; i < n; ++i) {
            const std::string& p = pezzi[caso() % pezzi.size()];
            for (const char c : p) {
                static const char* cifre = "0123456789abcdef";
                // Each byte becomes two hex digits; 0xc3 becomes "c3".
                esadecimale += cifre[(unsigned char)c >> 4];
                esadecimale += cifre[(unsigned char)c & 15];
            }
        }
        const std::string blob = "x'" + esadecimale + "'";
        // One time in four the bytes stay a blob; otherwise they are cast to text, so the same
        // bytes reach each function both ways.
        return caso() % 4 == 0 ? blob : "CAST(" + blob + " AS TEXT)";
    };
    // ASSERT stops at the first mismatch, so the trace names one expression.
    for (int i = 0; i < 3000; ++i) {
        const std::string x = testo(8), y = testo(4), z = testo(2);
        for (const std::string& e :
             {x + " GLOB " + y, "instr(" + x + ", " + y + ")", "replace(" + x + ", " + y + ", " + z + ")",
              "trim(" + x + ", " + y + ")", "ltrim(" + x + ", " + z + ")", "rtrim(" + x + ", " + y + ")"}) {
            SCOPED_TRACE(e);
            ASSERT_EQ(Valuta(dbArchivio.Motore(), e), Valuta(motore, e));
        }
    }
    // The limits read at the start are put back before the LIKE checks.
    sqlite3_limit(dbArchivio.Motore(), SQLITE_LIMIT_LIKE_PATTERN_LENGTH, limitePrima);
    sqlite3_limit(dbArchivio.Motore(), SQLITE_LIMIT_LENGTH, lunghezzaPrima);
    sqlite3_close(motore);
    // LIKE stays the archive's own, with its wildcards, case rule and ESCAPE.
    for (const auto& [e, atteso] : std::initializer_list<std::pair<const char*, const char*>>{
             {"'Rossi' LIKE 'ro*'", "1"},
             {"'Rossi' LIKE 'R?ss#'", "0"},
             {"'R1' LIKE 'R#'", "1"},
             {"'a*b' LIKE 'a!*b' ESCAPE '!'", "1"},
             {"'axb' LIKE 'a!*b' ESCAPE '!'", "0"},
             {"'b' LIKE '[a-c]'", "1"},
             {"'b' LIKE '[!a-c]'", "0"},
             {"'a' LIKE 'a' ESCAPE 'xy'", "errore: ESCAPE expression must be a single character"}}) {
        SCOPED_TRACE(e);
        EXPECT_EQ(Valuta(dbArchivio.Motore(), e), atteso);
    }
}

TEST_F(LettureArchivio, OneLongCallIsStoppedWhenTheStopCheckAsks)
{
    // Each of them one call of many steps over one value.
    const char* lunghe[] = {
        "printf('%.*c', 200000, 'a') LIKE '*' || printf('%.*c', 50, 'a') || 'b'",
        "printf('%.*c', 200000, 'a') LIKE '*a' ESCAPE '!'",
        "printf('%.*c', 200000, 'a') GLOB '*' || printf('%.*c', 50, 'a') || 'b'",
        "printf('%.*c', 200000, 'a') GLOB '*[b]'",
        "printf('%.*c', 200000, 'è') GLOB '*' || printf('%.*c', 50, 'è') || 'b'",
        "instr(printf('%.*c', 200000, 'a'), printf('%.*c', 50, 'a') || 'b')",
        "instr(zeroblob(200000), x'0001')",
        "replace(printf('%.*c', 200000, 'a'), printf('%.*c', 50, 'a') || 'b', 'x')",
        "rtrim(printf('%.*c', 2000, 'a'), printf('%.*c', 2000, 'b') || 'a')",
        "ltrim(printf('%.*c', 2000, 'a'), printf('%.*c', 2000, 'b') || 'a')",
        "trim(printf('%.*c', 200000, ' '))",
    };
    int domande = 0;
    // FermaSubito counts into domande, which is reset before each expression.
    dbArchivio.ImpostaFermaCalcolo(&FermaSubito, &domande);
    for (const char* e : lunghe) {
        SCOPED_TRACE(e);
        domande = 0;
        // A long call asks once and ends with the engine's own "interrupted" message.
        EXPECT_EQ(Valuta(dbArchivio.Motore(), e), "errore: interrupted");
        EXPECT_EQ(domande, 1);
        // Through the record sets, the engine's interruption.
        try {
            // The same stop must reach the record sets as an Errore, never as an empty result.
            Recordset rs = dbArchivio.OpenQuery(QStringLiteral("SELECT %1 AS x").arg(QString::fromUtf8(e)));
            ADD_FAILURE() << "not stopped";
        } catch (const Errore& err) {
            EXPECT_TRUE(err.Descrizione().contains(QLatin1String("interrupted"))) << err.Descrizione().toStdString();
        }
    }
    // Short calls never ask; without a check the long ones end.
    domande = 0;
    EXPECT_EQ(Valuta(dbArchivio.Motore(), "'abc' GLOB '*c'"), "1");
    EXPECT_EQ(Valuta(dbArchivio.Motore(), "replace('abcabc', 'b', 'x')"), "'axcaxc'");
    // Short calls finish before any check is made, so the counter stays at 0.
    EXPECT_EQ(domande, 0);
    dbArchivio.ImpostaFermaCalcolo(nullptr, nullptr);
    // With no check, the long calls run to the end: 200000 a's with no b give 0 for GLOB and for
    // instr.
    EXPECT_EQ(Valuta(dbArchivio.Motore(), lunghe[2]), "0");
    EXPECT_EQ(Valuta(dbArchivio.Motore(), lunghe[5]), "0");
}
