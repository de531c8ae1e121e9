#include "platform/DatabaseInterno.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace obx {

// ===========================================================================
// SQL functions of the old dialect, registered on every connection.

namespace {

// Texts in and out as UTF-8, character for character (see TestoDaUtf8).
QString TestoArg(sqlite3_value* v)
{
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    if (!p) return QString();
    return TestoDaUtf8(p, sqlite3_value_bytes(v));
}

void RisultatoTesto(sqlite3_context* ctx, const QString& s)
{
    const QByteArray u = Utf8(s);
    sqlite3_result_text64(ctx, u.constData(), sqlite3_uint64(u.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
}

// The check of a long scan: every kOgni of its steps it asks the
// connection's stop check (Database::ImpostaFermaCalcolo) whether to go on.
// Short calls never ask.
class Guardia {
public:
    explicit Guardia(sqlite3_context* ctx) : m_stato(static_cast<Database::Stato*>(sqlite3_user_data(ctx))) {}
    bool Ferma()
    {
        if (m_fermata) return true;
        if (++m_passi % kOgni != 0) return false;
        m_fermata = m_stato && m_stato->fermaCalcolo && m_stato->fermaCalcolo(m_stato->datoFerma) != 0;
        return m_fermata;
    }
    // The statement ends as the engine's own interruption ends it.
    static void Interrompe(sqlite3_context* ctx) { sqlite3_result_error_code(ctx, SQLITE_INTERRUPT); }

private:
    static constexpr unsigned kOgni = 1024;
    Database::Stato* m_stato;
    unsigned m_passi = 0;
    bool m_fermata = false;
};

bool UgualeSenzaCaso(QChar a, QChar b) { return a == b || a.toCaseFolded() == b.toCaseFolded(); }

// One element of a pattern at p[j] against c; `lun` gets its length.
bool Elemento(const QString& p, int j, QChar c, QChar esc, bool conEsc, int* lun)
{
    const QChar x = p.at(j);
    if (conEsc && x == esc && j + 1 < p.size()) {
        *lun = 2;
        return UgualeSenzaCaso(p.at(j + 1), c);
    }
    *lun = 1;
    if (x == u'?') return true;
    if (x == u'#') return c >= u'0' && c <= u'9';
    if (x == u'[') {
        const int fine = int(p.indexOf(u']', j + 2));  // "[]" is never a list
        if (fine < 0) return UgualeSenzaCaso(x, c);
        *lun = fine - j + 1;
        int k = j + 1;
        bool nega = false;
        if (k < fine && p.at(k) == u'!') {
            nega = true;
            ++k;
        }
        bool trovato = false;
        const QChar cf = c.toCaseFolded();
        while (k < fine) {
            const QChar a = p.at(k);
            if (k + 2 < fine && p.at(k + 1) == u'-') {
                const QChar b = p.at(k + 2);
                if ((cf >= a.toCaseFolded() && cf <= b.toCaseFolded()) || (c >= a && c <= b)) trovato = true;
                k += 3;
            } else {
                if (UgualeSenzaCaso(a, c)) trovato = true;
                ++k;
            }
        }
        return trovato != nega;
    }
    return UgualeSenzaCaso(x, c);
}

// 1 when s matches p, 0 when not, -1 when the guard stopped the scan.
int Corrisponde(const QString& s, const QString& p, QChar esc, bool conEsc, Guardia& g)
{
    int i = 0, j = 0, stellaJ = -1, stellaI = 0;
    const int ns = int(s.size()), np = int(p.size());
    while (i < ns) {
        if (g.Ferma()) return -1;
        if (j < np) {
            if (p.at(j) == u'*' && !(conEsc && j > 0 && p.at(j - 1) == esc)) {
                stellaJ = ++j;
                stellaI = i;
                continue;
            }
            int lun = 1;
            if (Elemento(p, j, s.at(i), esc, conEsc, &lun)) {
                ++i;
                j += lun;
                continue;
            }
        }
        if (stellaJ >= 0) {
            j = stellaJ;
            i = ++stellaI;
            continue;
        }
        return 0;
    }
    while (j < np && p.at(j) == u'*') ++j;
    return j == np ? 1 : 0;
}

void FnLike(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    // "X LIKE Y" calls like(Y, X); with ESCAPE E, like(Y, X, E).
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) {
            sqlite3_result_null(ctx);
            return;
        }
    const QString p = TestoArg(argv[0]);
    const QString s = TestoArg(argv[1]);
    QChar esc;
    bool conEsc = false;
    if (argc == 3) {
        const QString e = TestoArg(argv[2]);
        if (e.size() != 1) {
            sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
            return;
        }
        esc = e.at(0);
        conEsc = true;
    }
    Guardia g(ctx);
    const int esito = Corrisponde(s, p, esc, conEsc, g);
    if (esito < 0) {
        Guardia::Interrompe(ctx);
        return;
    }
    sqlite3_result_int(ctx, esito);
}

// ---------------------------------------------------------------------------
// The engine's GLOB, instr and replace, taken over so that a long scan can
// be stopped (the engine's own run to their end whatever the time).  Their
// results are the engine's own: the same bytes compared in the same order,
// the same Nulls, limits and refusals.

// One character of UTF-8 text, read as the engine reads it: a malformed or
// overlong sequence, a surrogate or a non-character gives U+FFFD.
uint32_t CarattereUtf8(const unsigned char*& z)
{
    uint32_t c = *z++;
    if (c >= 0xc0) {
        // The bits the lead byte gives (none for bytes that lead nothing).
        if (c < 0xe0)
            c -= 0xc0;
        else if (c < 0xf0)
            c -= 0xe0;
        else if (c < 0xf8)
            c -= 0xf0;
        else if (c < 0xfc)
            c -= 0xf8;
        else if (c < 0xfe)
            c -= 0xfc;
        else
            c = 0;
        while ((*z & 0xc0) == 0x80) c = (c << 6) + (0x3f & *z++);
        if (c < 0x80 || (c & 0xFFFFF800) == 0xD800 || (c & 0xFFFFFFFE) == 0xFFFE) c = 0xFFFD;
    }
    return c;
}

void SaltaUtf8(const unsigned char*& z)
{
    if (*z++ >= 0xc0)
        while ((*z & 0xc0) == 0x80) ++z;
}

enum EsitoGlob { kCorrisponde, kDiversa, kDiversaDopoStella, kFermata };

// Pattern p against text s, both ending with a 0 byte: "*" any run, "?" one
// character, "[...]" one of a set ("^" first: none of it; "a-z" a range; a
// "]" first is a member).  A "*" that cannot go on ends the whole search.
EsitoGlob Glob(const unsigned char* p, const unsigned char* s, Guardia& g)
{
    uint32_t c, c2;
    while ((c = CarattereUtf8(p)) != 0) {
        if (g.Ferma()) return kFermata;
        if (c == '*') {
            // Stars and question marks in a row: each "?" takes a character.
            while ((c = CarattereUtf8(p)) == '*' || c == '?')
                if (c == '?' && CarattereUtf8(s) == 0) return kDiversaDopoStella;
            if (c == 0) return kCorrisponde;
            if (c == '[') {
                // A set right after the star: tried at every character.
                while (*s) {
                    const EsitoGlob e = Glob(p - 1, s, g);
                    if (e != kDiversa) return e;
                    SaltaUtf8(s);
                }
                return kDiversaDopoStella;
            }
            // The rest of the pattern is tried after every place where its
            // first character stands.
            if (c < 0x80) {
                const char fine[2] = {char(c), 0};
                while (true) {
                    if (g.Ferma()) return kFermata;
                    s += std::strcspn(reinterpret_cast<const char*>(s), fine);
                    if (*s == 0) break;
                    ++s;
                    const EsitoGlob e = Glob(p, s, g);
                    if (e != kDiversa) return e;
                }
            } else {
                while ((c2 = CarattereUtf8(s)) != 0) {
                    if (g.Ferma()) return kFermata;
                    if (c2 != c) continue;
                    const EsitoGlob e = Glob(p, s, g);
                    if (e != kDiversa) return e;
                }
            }
            return kDiversaDopoStella;
        }
        if (c == '[') {
            uint32_t precedente = 0;
            bool visto = false, inverti = false;
            c = CarattereUtf8(s);
            if (c == 0) return kDiversa;
            c2 = CarattereUtf8(p);
            if (c2 == '^') {
                inverti = true;
                c2 = CarattereUtf8(p);
            }
            if (c2 == ']') {
                if (c == ']') visto = true;
                c2 = CarattereUtf8(p);
            }
            while (c2 && c2 != ']') {
                if (c2 == '-' && p[0] != ']' && p[0] != 0 && precedente > 0) {
                    c2 = CarattereUtf8(p);
                    if (c >= precedente && c <= c2) visto = true;
                    precedente = 0;
                } else {
                    if (c == c2) visto = true;
                    precedente = c2;
                }
                c2 = CarattereUtf8(p);
            }
            if (c2 == 0 || visto == inverti) return kDiversa;
            continue;
        }
        c2 = CarattereUtf8(s);
        if (c == c2) continue;
        if (c == '?' && c2 != 0) continue;
        return kDiversa;
    }
    return *s == 0 ? kCorrisponde : kDiversa;
}

// "X GLOB Y" calls glob(Y, X).
void FnGlob(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    static const bool blobNonCorrispondono = sqlite3_compileoption_used("LIKE_DOESNT_MATCH_BLOBS") != 0;
    if (blobNonCorrispondono &&
        (sqlite3_value_type(argv[0]) == SQLITE_BLOB || sqlite3_value_type(argv[1]) == SQLITE_BLOB)) {
        sqlite3_result_int(ctx, 0);
        return;
    }
    const unsigned char* modello = sqlite3_value_text(argv[0]);
    const unsigned char* testo = sqlite3_value_text(argv[1]);
    const int lunghezza = sqlite3_value_bytes(argv[0]);
    if (lunghezza > sqlite3_limit(sqlite3_context_db_handle(ctx), SQLITE_LIMIT_LIKE_PATTERN_LENGTH, -1)) {
        sqlite3_result_error(ctx, "LIKE or GLOB pattern too complex", -1);
        return;
    }
    if (!modello || !testo) return;  // Null
    Guardia g(ctx);
    const EsitoGlob e = Glob(modello, testo, g);
    if (e == kFermata) {
        Guardia::Interrompe(ctx);
        return;
    }
    sqlite3_result_int(ctx, e == kCorrisponde ? 1 : 0);
}

// instr(X, Y): the place of the first Y in X, from 1 (0: none); counted in
// characters, in bytes when both are blobs.
void FnInstr(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const int tipoX = sqlite3_value_type(argv[0]);
    const int tipoY = sqlite3_value_type(argv[1]);
    if (tipoX == SQLITE_NULL || tipoY == SQLITE_NULL) return;
    int nX = sqlite3_value_bytes(argv[0]);
    const int nY = sqlite3_value_bytes(argv[1]);
    int n = 1;
    if (nY > 0) {
        const bool blob = tipoX == SQLITE_BLOB && tipoY == SQLITE_BLOB;
        const auto* x =
            static_cast<const unsigned char*>(blob ? sqlite3_value_blob(argv[0]) : sqlite3_value_text(argv[0]));
        const auto* y =
            static_cast<const unsigned char*>(blob ? sqlite3_value_blob(argv[1]) : sqlite3_value_text(argv[1]));
        if (!y || (nX && !x)) {
            sqlite3_result_error_nomem(ctx);
            return;
        }
        Guardia g(ctx);
        const unsigned char primo = y[0];
        while (nY <= nX && (x[0] != primo || std::memcmp(x, y, size_t(nY)) != 0)) {
            if (g.Ferma()) {
                Guardia::Interrompe(ctx);
                return;
            }
            ++n;
            do {
                --nX;
                ++x;
            } while (!blob && (x[0] & 0xc0) == 0x80);
        }
        if (nY > nX) n = 0;
    }
    sqlite3_result_int(ctx, n);
}

// replace(X, Y, Z): every Y in X, left to right, replaced by Z; a text.
void FnReplace(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const unsigned char* x = sqlite3_value_text(argv[0]);
    if (!x) return;
    const int nX = sqlite3_value_bytes(argv[0]);
    const unsigned char* y = sqlite3_value_text(argv[1]);
    if (!y) return;
    if (y[0] == 0) {
        sqlite3_result_text(ctx, reinterpret_cast<const char*>(x), nX, SQLITE_TRANSIENT);
        return;
    }
    const int nY = sqlite3_value_bytes(argv[1]);
    const unsigned char* z = sqlite3_value_text(argv[2]);
    if (!z) return;
    const int nZ = sqlite3_value_bytes(argv[2]);
    const sqlite3_int64 limite = sqlite3_limit(sqlite3_context_db_handle(ctx), SQLITE_LIMIT_LENGTH, -1);
    sqlite3_int64 nOut = sqlite3_int64(nX) + 1;
    if (nOut > limite) {
        sqlite3_result_error_toobig(ctx);
        return;
    }
    std::string out;
    out.reserve(size_t(nX));
    Guardia g(ctx);
    const int ultimo = nX - nY;  // the last place where Y may begin
    int i = 0;
    for (; i <= ultimo; ++i) {
        if (g.Ferma()) {
            Guardia::Interrompe(ctx);
            return;
        }
        if (x[i] != y[0] || std::memcmp(x + i, y, size_t(nY)) != 0) {
            out.push_back(char(x[i]));
            continue;
        }
        if (nZ > nY) {
            nOut += nZ - nY;
            if (nOut - 1 > limite) {
                sqlite3_result_error_toobig(ctx);
                return;
            }
        }
        out.append(reinterpret_cast<const char*>(z), size_t(nZ));
        i += nY - 1;
    }
    out.append(reinterpret_cast<const char*>(x + i), size_t(nX - i));
    sqlite3_result_text64(ctx, out.data(), sqlite3_uint64(out.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
}

// trim(X[, Y]), ltrim, rtrim: the characters of Y (a blank without it)
// taken off the ends of X; `lati` says which ends (1 the left, 2 the
// right).
void FnTrim(sqlite3_context* ctx, int argc, sqlite3_value** argv, int lati)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return;
    const unsigned char* x = sqlite3_value_text(argv[0]);
    if (!x) return;
    unsigned nX = unsigned(sqlite3_value_bytes(argv[0]));
    // The characters of the set, each as its bytes.
    std::vector<std::pair<const unsigned char*, unsigned>> insieme;
    if (argc == 1) {
        insieme.emplace_back(reinterpret_cast<const unsigned char*>(" "), 1u);
    } else {
        const unsigned char* y = sqlite3_value_text(argv[1]);
        if (!y) return;
        for (const unsigned char* z = y; *z;) {
            const unsigned char* inizio = z;
            SaltaUtf8(z);
            insieme.emplace_back(inizio, unsigned(z - inizio));
        }
    }
    Guardia g(ctx);
    // The length of the member of the set that `pezzo` matches, 0 if none;
    // -1 when the guard stopped the scan.
    auto membro = [&](auto&& confronta) -> long {
        for (const auto& [c, n] : insieme) {
            if (g.Ferma()) return -1;
            if (confronta(c, n)) return long(n);
        }
        return 0;
    };
    if (!insieme.empty()) {
        if (lati & 1)
            while (nX > 0) {
                const long n =
                    membro([&](const unsigned char* c, unsigned k) { return k <= nX && std::memcmp(x, c, k) == 0; });
                if (n < 0) return Guardia::Interrompe(ctx);
                if (n == 0) break;
                x += n;
                nX -= unsigned(n);
            }
        if (lati & 2)
            while (nX > 0) {
                const long n = membro(
                    [&](const unsigned char* c, unsigned k) { return k <= nX && std::memcmp(x + nX - k, c, k) == 0; });
                if (n < 0) return Guardia::Interrompe(ctx);
                if (n == 0) break;
                nX -= unsigned(n);
            }
    }
    sqlite3_result_text(ctx, reinterpret_cast<const char*>(x), int(nX), SQLITE_TRANSIENT);
}
void FnTrimEntrambi(sqlite3_context* ctx, int argc, sqlite3_value** argv) { FnTrim(ctx, argc, argv, 3); }
void FnTrimSinistra(sqlite3_context* ctx, int argc, sqlite3_value** argv) { FnTrim(ctx, argc, argv, 1); }
void FnTrimDestra(sqlite3_context* ctx, int argc, sqlite3_value** argv) { FnTrim(ctx, argc, argv, 2); }

bool ArgNullo(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) {
            sqlite3_result_null(ctx);
            return true;
        }
    return false;
}

void FnLeft(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (ArgNullo(ctx, argc, argv)) return;
    RisultatoTesto(ctx, TestoArg(argv[0]).left(std::max(0, sqlite3_value_int(argv[1]))));
}
void FnRight(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (ArgNullo(ctx, argc, argv)) return;
    RisultatoTesto(ctx, TestoArg(argv[0]).right(std::max(0, sqlite3_value_int(argv[1]))));
}
void FnMid(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (ArgNullo(ctx, argc, argv)) return;
    const QString s = TestoArg(argv[0]);
    const int da = std::max(1, sqlite3_value_int(argv[1]));
    const int n = argc > 2 ? std::max(0, sqlite3_value_int(argv[2])) : int(s.size());
    RisultatoTesto(ctx, s.mid(da - 1, n));
}
void FnLen(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (ArgNullo(ctx, argc, argv)) return;
    sqlite3_result_int(ctx, int(TestoArg(argv[0]).size()));
}
void FnUCase(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (ArgNullo(ctx, argc, argv)) return;
    RisultatoTesto(ctx, TestoArg(argv[0]).toUpper());
}
void FnLCase(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (ArgNullo(ctx, argc, argv)) return;
    RisultatoTesto(ctx, TestoArg(argv[0]).toLower());
}
void FnVal(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (ArgNullo(ctx, argc, argv)) return;
    sqlite3_result_double(ctx, Val(TestoArg(argv[0])));
}
void FnNz(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) != SQLITE_NULL)
        sqlite3_result_value(ctx, argv[0]);
    else if (argc > 1)
        sqlite3_result_value(ctx, argv[1]);
    else
        sqlite3_result_text(ctx, "", 0, SQLITE_STATIC);
}
void FnInt(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (ArgNullo(ctx, argc, argv)) return;
    sqlite3_result_int64(ctx, sqlite3_int64(std::floor(sqlite3_value_double(argv[0]))));
}
void FnNow(sqlite3_context* ctx, int, sqlite3_value**) { RisultatoTesto(ctx, TestoData(QDateTime::currentDateTime())); }
void FnDate(sqlite3_context* ctx, int, sqlite3_value**)
{
    RisultatoTesto(ctx, TestoData(QDateTime(QDate::currentDate(), QTime(0, 0))));
}

}  // namespace

namespace dbi {

bool RegistraFunzioni(sqlite3* h, Database::Stato* s)
{
    struct F {
        const char* nome;
        int argc;
        void (*fn)(sqlite3_context*, int, sqlite3_value**);
        bool det;
        int codifica;  // of the texts the function reads
    };
    // glob, instr, replace and the trims take the place of the engine's own, as
    // harmless as those: usable wherever those were.
    static const F funzioni[] = {
        {"like", 2, FnLike, true, SQLITE_UTF16},
        {"like", 3, FnLike, true, SQLITE_UTF16},
        {"glob", 2, FnGlob, true, SQLITE_UTF8 | SQLITE_INNOCUOUS},
        {"instr", 2, FnInstr, true, SQLITE_UTF8 | SQLITE_INNOCUOUS},
        {"replace", 3, FnReplace, true, SQLITE_UTF8 | SQLITE_INNOCUOUS},
        {"trim", 1, FnTrimEntrambi, true, SQLITE_UTF8 | SQLITE_INNOCUOUS},
        {"trim", 2, FnTrimEntrambi, true, SQLITE_UTF8 | SQLITE_INNOCUOUS},
        {"ltrim", 1, FnTrimSinistra, true, SQLITE_UTF8 | SQLITE_INNOCUOUS},
        {"ltrim", 2, FnTrimSinistra, true, SQLITE_UTF8 | SQLITE_INNOCUOUS},
        {"rtrim", 1, FnTrimDestra, true, SQLITE_UTF8 | SQLITE_INNOCUOUS},
        {"rtrim", 2, FnTrimDestra, true, SQLITE_UTF8 | SQLITE_INNOCUOUS},
        {"jleft", 2, FnLeft, true, SQLITE_UTF16},
        {"jright", 2, FnRight, true, SQLITE_UTF16},
        {"jmid", 2, FnMid, true, SQLITE_UTF16},
        {"jmid", 3, FnMid, true, SQLITE_UTF16},
        {"jlen", 1, FnLen, true, SQLITE_UTF16},
        {"jucase", 1, FnUCase, true, SQLITE_UTF16},
        {"jlcase", 1, FnLCase, true, SQLITE_UTF16},
        {"jval", 1, FnVal, true, SQLITE_UTF16},
        {"jnz", 1, FnNz, true, SQLITE_UTF16},
        {"jnz", 2, FnNz, true, SQLITE_UTF16},
        {"jint", 1, FnInt, true, SQLITE_UTF16},
        {"jnow", 0, FnNow, false, SQLITE_UTF16},
        {"jdate", 0, FnDate, false, SQLITE_UTF16},
    };
    for (const F& f : funzioni) {
        const int flag = f.codifica | (f.det ? SQLITE_DETERMINISTIC : 0);
        if (sqlite3_create_function_v2(h, f.nome, f.argc, flag, s, f.fn, nullptr, nullptr, nullptr) != SQLITE_OK)
            return false;
    }
    return true;
}

}  // namespace dbi

}  // namespace obx
