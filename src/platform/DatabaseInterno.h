// The archive layer's own insides, shared by its files (Database.cpp for the
// connection, the schema and the transactions; DatabaseDialetto.cpp for the
// translation of the program's dialect; DatabaseFunzioni.cpp for the SQL
// functions of the old dialect and the engine's scanning functions taken
// over so that a long call can be stopped; DatabaseLimiti.cpp for the
// file's checks of widths and ranges; DatabaseIstruzione.cpp for the
// statements that carry the rows' values, through the engine's own
// interface; DatabaseRecordset.cpp and DatabaseScrittura.cpp for the record
// sets).  Only those files include it: callers include Database.h.
#pragma once

#include "platform/Database.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTimer>
#include <QUrl>

#include <sqlite3.h>

#include <array>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <optional>
#include <set>

#include "platform/Testo.h"

namespace obx {

// Helpers that more than one of the files uses; what only one file needs
// stays inside it.
namespace dbi {

QString Q(const QString& nome);
QString Letterale(const QString& testo);
[[noreturn]] void Errore_(int n, const QString& d);
QString NomeFisicoIndice(const QString& tabella, const QString& indice, bool primario);
DefCampo CampoDaDichiarato(const QString& nome, const QString& tipo);
QDateTime DataDaSeriale(double v);
QDateTime DataDaTestoLibero(const QString& s);
QVariant ValorePerLegame(const QVariant& v);

bool RegistraFunzioni(sqlite3* h, Database::Stato* s);

struct Tok {
    enum K { Spazio, Stringa, Doppia, Quadra, Data, Numero, Parola, Simbolo } k;
    QString t;
    QString U() const { return t.toUpper(); }
};

std::vector<Tok> Tokenizza(const QString& s);
int Prossimo(const std::vector<Tok>& v, int i);
bool EParola(const std::vector<Tok>& v, int i, const char* p);
bool ESimbolo(const std::vector<Tok>& v, int i, const char* p);

}  // namespace dbi

using namespace dbi;

// ===========================================================================
// Connection state

struct Database::Stato {
    QString nomeConnessione;
    QString percorso;
    bool aperto = false;
    bool inTransazione = false;  // begun by BeginTrans, not yet ended by this side
    sqlite3* handle = nullptr;
    std::set<Recordset::Impl*> recordset;
    // Field definitions by table (upper-cased name), filled on demand.
    QHash<QString, std::vector<DefCampo>> campi;
    QHash<QString, std::vector<DefIndice>> indici;
    // A release of the walking statements is due at the next turn of the
    // event loop.
    bool rilascioProgrammato = false;
    // Asked by the archive's own scanning functions while they scan (see
    // Database::ImpostaFermaCalcolo); null: never asked.
    int (*fermaCalcolo)(void*) = nullptr;
    void* datoFerma = nullptr;
    // The statement being run comes from outside the program: the engine's
    // check of what it compiles is on (ExecuteEsterna).
    bool esterna = false;

    QSqlDatabase Db() const { return QSqlDatabase::database(nomeConnessione, false); }
    void Dimentica()
    {
        campi.clear();
        indici.clear();
    }
};

namespace dbi {

// Words of the refusals raised by the file's checks (UTF-8), by which an
// engine failure is told to be one of them.
constexpr const char* kTestoTroppoLungo = "troppo piccolo per accettare";
constexpr const char* kTestoOverflow = "Overflow del campo numerico";
constexpr const char* kTestoConversione = "Errore di conversione del tipo di dati";

Errore ErroreDaSql(const QSqlError& e, const QString& contesto = QString());
void Prepara(QSqlQuery& q, const QString& sql);
void EseguiQ(QSqlQuery& q);
// The next row of a statement run by EseguiQ or Esegui; false past the
// last one.  A row the engine cannot produce (a failure of its own, of an
// expression, of the file) throws: it is never taken for the end of the
// rows.
bool Avanti(QSqlQuery& q);
// A statement of the layer's own on names and definitions, through Qt's
// driver.  The rows' values go through Istruzione instead: the driver hands
// texts over as UTF-16 (see there).
QSqlQuery Esegui(const Database::Stato& s, const QString& sql, const QVariantList& valori = {});
void VerificaAperto(const std::shared_ptr<Database::Stato>& s);

// Texts to and from the engine, as UTF-8 and character for character.
// Handed over as UTF-16 (as Qt's driver does), a text that begins with
// U+FEFF or U+FFFE is taken by the engine for one with a byte-order mark:
// U+FEFF is dropped and after U+FFFE every character has its two bytes
// swapped; handed back as UTF-16, U+FFFE and U+FFFF anywhere come back as
// U+FFFD.  A lone half of a character of two UTF-16 units, which UTF-8
// cannot hold, is written as U+FFFD, which is what reading it back gave
// when the engine took it as UTF-16.
QByteArray Utf8(const QString& testo);
QString TestoDaUtf8(const char* p, qsizetype n);
// Binds a text (a null QString: Null) to parameter i (from 1) of st; the
// bytes bound are kept in `tieni` until the statement runs again.
int LegaTesto(sqlite3_stmt* st, int i, const QString& testo, QByteArray& tieni);
// A column of the row st stands on, in the shapes the driver gives: whole
// numbers as qlonglong, doubles, texts as QString, blobs as QByteArray,
// Null as an invalid QVariant.
QVariant ValoreColonna(sqlite3_stmt* st, int i);

// A statement that carries the rows' values, in or out, run through the
// engine's own interface on the connection.  In use as Qt's statements
// are: values are bound in order to its "?" as the driver binds them (a
// null text or byte array is Null, whole numbers and booleans are
// integers, doubles and floats are reals, a date and time is its ISO text,
// anything else its text), and every failure throws the Errore the
// driver's would.
class Istruzione {
public:
    Istruzione() = default;
    // Prepares sql on the connection; throws when the engine refuses it.
    Istruzione(const Database::Stato& s, const QString& sql);
    ~Istruzione();
    Istruzione(Istruzione&& o) noexcept;
    Istruzione& operator=(Istruzione&& o) noexcept;
    Istruzione(const Istruzione&) = delete;
    Istruzione& operator=(const Istruzione&) = delete;

    // Runs it with these values: a change is made, a reading stands before
    // its first row.
    void Esegui(const QVariantList& valori = {});
    // The next row; false past the last one.  A row the engine cannot
    // produce throws: it is never taken for the end of the rows.
    bool Avanti();
    QVariant Valore(int colonna) const { return ValoreColonna(m_st, colonna); }
    int Colonne() const;
    QString NomeColonna(int colonna) const;
    int RigheToccate() const;
    qint64 UltimoInserito() const;
    // Lets the engine go of what the statement holds, so that it keeps
    // nothing of the file locked; it can run again.
    void Finisci();

private:
    [[noreturn]] void Fallisce(const QString& perche = QString());

    sqlite3* m_h = nullptr;
    sqlite3_stmt* m_st = nullptr;
    enum { Ferma, RigaPronta, Scorre } m_passo = Ferma;
    std::vector<QByteArray> m_testi;  // the bound texts' bytes, while it runs
};

void TogliLimiti(const Database::Stato& s);
void AnnullaSalvataggio(const Database::Stato& s, const QString& nome);

struct IndiceFisico {
    DefIndice def;
    QString fisico;
};

std::vector<IndiceFisico> IndiciFisici(const Database::Stato& s, const QString& tabella);

}  // namespace dbi

// ===========================================================================
// Recordset internals

struct Recordset::Impl {
    std::shared_ptr<Database::Stato> db;
    bool aperto = false;
    TipoRecordset tipo = TipoRecordset::Tabella;
    bool aggiornabile = false;
    QString sorgente;
    QVariantList valori;           // bound to the statement of an SQL record set
    QString tabella;               // the table written to (empty: read-only query)
    std::vector<DefCampo> defs;    // per column; tipo Memo when unknown
    std::vector<bool> conosciuto;  // column is a field of `tabella` (or a known field)
    QStringList nomi;
    QHash<QString, int> perNome;  // upper-cased name -> column
    int modo = dbEditNone;
    std::vector<QVariant> copia;
    std::vector<bool> cambiato;
    qint64 ultimoModificato = -1;
    bool noMatch = false;

    // Table type
    QString indice;
    QString campoIndice;  // empty: order of entry (rowid)
    DefCampo defIndice;
    enum Pos { Inizio, Riga, Fine } pos = Inizio;
    qint64 rowid = 0;
    QVariant chiave;  // value of campoIndice in the current row
    bool eliminato = false;
    std::vector<QVariant> riga;  // current row
    std::optional<Istruzione> qSucc, qSuccNull, qPrimoNonNull, qPrec, qPrecNull, qUltimoNull, qRiga;
    // Statements kept prepared: seeks by comparison, writes by field list.
    std::map<QString, Istruzione> preparate;
    std::vector<int> colonnePrimarie;  // fields of the table's primary index

    // Table type: the statement that walks on from the current row in the
    // order of the index, kept between moves so that a walk costs one step
    // of the engine per row instead of one query.  `vivo` while it stands
    // on the current row and nothing was written since (`cambi`).
    sqlite3_stmt* flussoInizio = nullptr;  // from the first row
    sqlite3_stmt* flussoDopo = nullptr;    // after a (key, rowid)
    sqlite3_stmt* flusso = nullptr;        // the one in use
    bool vivo = false;
    long long cambi = 0;
    QByteArray chiaveLegata;  // the bytes of a text key the walk after a row is bound to

    // Table type: the statements of Seek, the engine's own, one for each
    // comparison on the field of the current index (the last one finds a
    // text stored without its blanks), prepared when first used and
    // finalised with the record set, before the connection goes.
    static constexpr int kRicerche = 6;
    QString campoRicerca;  // the field they were prepared for
    int colonnaRicerca = -1;
    std::array<sqlite3_stmt*, kRicerche> ricerche{};

    // SQL type
    std::vector<std::vector<QVariant>> righe;
    std::vector<qint64> rowids;
    std::vector<bool> cancellate;
    int corrente = -1;  // -1 before the first, righe.size() after the last

    ~Impl() { Chiudi(); }

    // Stops the walk and lets the engine go of what it held.
    void FermaFlusso()
    {
        if (flusso) sqlite3_reset(flusso);
        flusso = nullptr;
        vivo = false;
    }

    void FinalizzaFlussi()
    {
        FermaFlusso();
        if (flussoInizio) sqlite3_finalize(flussoInizio);
        if (flussoDopo) sqlite3_finalize(flussoDopo);
        flussoInizio = flussoDopo = nullptr;
    }

    void FinalizzaRicerche()
    {
        for (sqlite3_stmt*& st : ricerche) {
            if (st) sqlite3_finalize(st);
            st = nullptr;
        }
        campoRicerca.clear();
        colonnaRicerca = -1;
    }

    void Chiudi()
    {
        FinalizzaFlussi();
        FinalizzaRicerche();
        qSucc.reset();
        qSuccNull.reset();
        qPrimoNonNull.reset();
        qPrec.reset();
        qPrecNull.reset();
        qUltimoNull.reset();
        qRiga.reset();
        preparate.clear();
        if (db) db->recordset.erase(this);
        aperto = false;
        righe.clear();
        rowids.clear();
        cancellate.clear();
        riga.clear();
        modo = dbEditNone;
    }

    void Verifica() const
    {
        if (!aperto || !db || !db->aperto)
            Errore_(errdb::kDatabaseChiuso,
                    QStringLiteral("Oggetto non valido o non più impostato: record set chiuso."));
    }

    int Colonna(const QString& nome) const
    {
        auto it = perNome.find(nome.toUpper());
        if (it == perNome.end())
            Errore_(errdb::kCampoNonTrovato,
                    QStringLiteral("Elemento non trovato nell'insieme: campo '%1'.").arg(nome));
        return it.value();
    }

    // A statement prepared once for this record set.
    Istruzione& Preparata(const QString& sql)
    {
        auto it = preparate.find(sql);
        if (it == preparate.end()) it = preparate.emplace(sql, Istruzione(*db, sql)).first;
        return it->second;
    }

    void ImpostaColonne(const QStringList& n, const std::vector<DefCampo>& d, const std::vector<bool>& k)
    {
        nomi = n;
        defs = d;
        conosciuto = k;
        perNome.clear();
        for (int i = 0; i < nomi.size(); ++i)
            if (!perNome.contains(nomi[i].toUpper())) perNome.insert(nomi[i].toUpper(), i);
    }

    bool HaRigaCorrente() const
    {
        if (tipo == TipoRecordset::Tabella) return pos == Riga && !eliminato;
        return corrente >= 0 && corrente < int(righe.size()) && !cancellate[corrente];
    }

    void RichiedeRiga() const
    {
        const bool elim = tipo == TipoRecordset::Tabella
                              ? (pos == Riga && eliminato)
                              : (corrente >= 0 && corrente < int(righe.size()) && cancellate[corrente]);
        if (elim) Errore_(errdb::kRecordEliminato, QStringLiteral("Record eliminato."));
        if (!HaRigaCorrente()) Errore_(errdb::kNessunRecord, QStringLiteral("Nessun record corrente."));
    }
};

namespace dbi {

// Stops every walk of the connection: before a write, a transaction or an
// upkeep of the file, and when the event loop turns, so that no statement
// keeps the file locked while the program waits.
inline void RilasciaFlussi(Database::Stato& s)
{
    for (Recordset::Impl* r : s.recordset) r->FermaFlusso();
}

QVariant Letto(const DefCampo& d, bool conosciuto, const QVariant& grezzo, bool nullo);
QVariant PerCampo(const DefCampo& d, const QVariant& v);
bool Prendi(Recordset::Impl& r, Istruzione& q, const QVariantList& valori);
void PrimoTabella(Recordset::Impl& r);
void CaricaQuery(Recordset::Impl& r);

}  // namespace dbi

}  // namespace obx
