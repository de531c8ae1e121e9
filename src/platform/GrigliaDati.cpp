/*
 * Shows a table or query of the archive in a Qt table view, with edits, additions and deletions
 * written back row by row. The ModelloGriglia model keeps a bookmark for each row it has walked
 * and caches the values of a bounded set of rows. It walks the source only as far as painting or a
 * caller needs. Counts and errors found while painting are acted on later through zero-delay
 * timers, guarded by a generation number that each reset raises. GrigliaDati is the view: it opens
 * the model, sizes the columns, and keeps the selected rows as bookmarks. It saves the row being
 * edited when the current row moves away from it.
 */
#include "platform/GrigliaDati.h"

#include <QAbstractTableModel>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QScrollBar>
#include <QTimer>
#include <sqlite3.h>

#include <algorithm>
#include <deque>
#include <map>
#include <optional>

#include "platform/Database.h"
#include "platform/Dialoghi.h"
#include "platform/Testo.h"

namespace obx {

namespace {

// Rows whose values are kept in memory; the others are read again by
// their bookmark when they come back into view.
constexpr int kRigheInMemoria = 4096;
// A walk to a far row keeps the values of only the rows just before it.
constexpr int kVicine = 256;
// Rows of a table read at opening; the count of the others follows when
// the event loop turns, so that opening costs the same whatever the size.
constexpr int kPrimoLotto = 64;

// True for the five numeric field types; data() uses it to right-align their cells.
bool Numerico(const DefCampo& d)
{
    return d.tipo == TipoCampo::Byte || d.tipo == TipoCampo::Integer || d.tipo == TipoCampo::Long ||
           d.tipo == TipoCampo::Single || d.tipo == TipoCampo::Double;
}

// "dd/MM/yyyy HH:mm:ss", put together without a pattern (on every row).
QString TestoDataOra(const QDateTime& t)
{
    // Builds the 19 characters by hand; invalid values and years outside 0..9999 fall back to
    // QDateTime's own text.
    const QDate d = t.date();
    const QTime o = t.time();
    if (!d.isValid() || !o.isValid() || d.year() < 0 || d.year() > 9999) return t.toString();
    // Fixed layout: day at 0, month at 3, year at 6, hour at 11, minute at 14, second at 17, with
    // separators between.
    char16_t b[19];
    auto due = [&b](int pos, int n) {
        b[pos] = char16_t(u'0' + n / 10);
        b[pos + 1] = char16_t(u'0' + n % 10);
    };
    due(0, d.day());
    b[2] = u'/';
    due(3, d.month());
    b[5] = u'/';
    // The year is written as two pairs of digits: for 2005, due(6, 20) and due(8, 5) give "20" and
    // "05".
    due(6, d.year() / 100);
    due(8, d.year() % 100);
    b[10] = u' ';
    due(11, o.hour());
    b[13] = u':';
    due(14, o.minute());
    b[16] = u':';
    due(17, o.second());
    return QString(reinterpret_cast<const QChar*>(b), 19);
}

// Invalid or null values give an empty text; dates use the fixed layout and doubles the Italian
// form; everything else uses QVariant's own text.
QString TestoPredefinito(const QVariant& v, const DefCampo& d)
{
    if (!v.isValid() || v.isNull()) return QString();
    switch (v.typeId()) {
    case QMetaType::QDateTime: return TestoDataOra(v.toDateTime());
    case QMetaType::Double: {
        // Italian decimal comma with no grouping, and 7 significant digits for Single or 15
        // otherwise: 1234.5 becomes "1234,5".
        QLocale l(QLocale::Italian, QLocale::Italy);
        l.setNumberOptions(QLocale::OmitGroupSeparator);
        return l.toString(v.toDouble(), 'g', d.tipo == TipoCampo::Single ? 7 : 15);
    }
    default: return v.toString();
    }
}

}  // namespace

namespace {

// Limit in milliseconds shared by every LimiteCalcolo; ImpostaLimiteCalcolo sets it and Rifiuto
// shows it in seconds.
int g_limiteCalcoloMs = 3000;

// An expression typed by the operator may take the engine as long as it
// likes (a huge text or blob per row): past the limit the engine is told
// to stop, and the statement fails as any other refusal.
class LimiteCalcolo {
public:
    // Installs its checks on the engine for as long as the object lives, and starts the clock now.
    // With no engine handle it does nothing, and the destructor then skips the restore as well.
    LimiteCalcolo()
    {
        m_db = dbArchivio.Motore();
        m_tempo.start();
        if (!m_db) return;
        // Checked every few steps: one row of a heavy expression may be
        // only a handful of them.
        sqlite3_progress_handler(m_db, 16, &LimiteCalcolo::Controlla, this);
        // And inside one long call of a function that scans a text (a
        // pattern over a huge memo), which is a single step.
        dbArchivio.ImpostaFermaCalcolo(&LimiteCalcolo::Controlla, this);
        // One value of a huge size is a single step that no check can stop:
        // it is refused as soon as it grows past what a field may hold.
        m_lunghezza = sqlite3_limit(m_db, SQLITE_LIMIT_LENGTH, kLunghezzaMassima);
    }
    // Removes both checks and puts back the length limit that sqlite3_limit returned at
    // construction, so other statements run with the engine's usual limits.
    ~LimiteCalcolo()
    {
        if (!m_db) return;
        sqlite3_progress_handler(m_db, 0, nullptr, nullptr);
        dbArchivio.ImpostaFermaCalcolo(nullptr, nullptr);
        sqlite3_limit(m_db, SQLITE_LIMIT_LENGTH, m_lunghezza);
    }
    LimiteCalcolo(const LimiteCalcolo&) = delete;
    LimiteCalcolo& operator=(const LimiteCalcolo&) = delete;

    // Largest value, in bytes, that the engine may build while this object lives.
    static constexpr int kLunghezzaMassima = 10'000'000;

    // Whether the failure `e` (none: the statement ended) is the limit's.
    bool Interrotto(const Errore* e = nullptr) const
    {
        // Sets m_troppoGrande as a side effect. Rifiuto reads that flag, so it must be called
        // after this. The text matched is the engine's own message for an oversized value.
        m_troppoGrande = e && e->Descrizione().contains(QLatin1String("string or blob too big"));
        return m_interrotto || m_troppoGrande;
    }
    Errore Rifiuto() const
    {
        // A timeout takes precedence: the size message is given only when the clock did not also
        // stop the statement.
        if (m_troppoGrande && !m_interrotto)
            return Errore(errdb::kErroreMotore,
                          QStringLiteral("Calcolo interrotto: l'espressione produce un valore di oltre %1 "
                                         "caratteri. Semplificare il filtro o l'ordinamento.")
                              .arg(kLunghezzaMassima));
        // The seconds are shown in Italian with up to three digits: 3000 ms gives "3" and 1500 ms
        // gives "1,5".
        return Errore(errdb::kErroreMotore,
                      QStringLiteral("Calcolo interrotto: l'espressione richiedeva più di %1 secondi. "
                                     "Semplificare il filtro o l'ordinamento.")
                          .arg(QLocale(QLocale::Italian).toString(g_limiteCalcoloMs / 1000.0, 'g', 3)));
    }

private:
    // Called by the engine and by the archive's scanning functions. Once the limit has passed it
    // returns 1 on every later call, so the engine interrupts the statement.
    static int Controlla(void* p)
    {
        auto* l = static_cast<LimiteCalcolo*>(p);
        if (l->m_tempo.elapsed() >= g_limiteCalcoloMs) l->m_interrotto = true;
        return l->m_interrotto ? 1 : 0;
    }
    // Engine handle taken at construction; null means no check was installed.
    sqlite3* m_db = nullptr;
    // Length limit in force before construction, restored by the destructor.
    int m_lunghezza = 0;
    QElapsedTimer m_tempo;
    // Set by Controlla once the clock passes the limit, and never cleared.
    bool m_interrotto = false;
    // Mutable so that the const Interrotto can record which kind of failure it saw.
    mutable bool m_troppoGrande = false;
};

}  // namespace

// Values below 1 are raised to 1 ms, so the limit never turns off.
void GrigliaDati::ImpostaLimiteCalcolo(int millisecondi) { g_limiteCalcoloMs = std::max(1, millisecondi); }

// Gives "Errore: ", the error number, a space and the description.
QString TestoErrore(const Errore& e)
{
    return QStringLiteral("Errore: ") + QString::number(e.Numero()) + u' ' + e.Descrizione();
}

// ===========================================================================
// The model: the rows of the record set, walked as they are needed.

class ModelloGriglia : public QAbstractTableModel {
public:
    // With tabella set, nome, indice, filtro and ordine describe the source; otherwise sql with
    // its bound valori does. Kept in full so the same source can be opened again.
    struct Sorgente {
        bool tabella = false;
        QString nome, indice, filtro, ordine;  // table
        QString sql;                           // query
        QVariantList valori;
    };
    // One shown column. pos is the field's index in the record set; formato, when set, replaces
    // the default text; scrivibile is false for autoincrement fields or when the record set cannot
    // be updated.
    struct ColonnaInterna {
        QString campo, titolo;
        std::function<QString(const QVariant&)> formato;
        int pos = 0;
        DefCampo def;
        bool scrivibile = false;
    };

    // The parent is the grid, which also owns the model's lifetime.
    explicit ModelloGriglia(GrigliaDati* g) : QAbstractTableModel(g), m_griglia(g) {}

    // ---- source -----------------------------------------------------------

    void Apri(const Sorgente& s)
    {
        // Everything that can throw runs before beginResetModel, so a failed opening leaves the
        // model as it was.
        Recordset nuovo, lettore;
        bool pigra = false;
        // The lazy path applies only to a whole table without filter or order. The first record
        // set is walked for bookmarks; the second reads rows by bookmark and takes edits.
        if (s.tabella && TrimSpazi(s.filtro).isEmpty() && TrimSpazi(s.ordine).isEmpty()) {
            nuovo = dbArchivio.OpenTable(s.nome, s.indice);
            lettore = dbArchivio.OpenTable(s.nome, s.indice);
            pigra = true;
        } else if (s.tabella) {
            // The operator's texts stand inside a fixed statement on the table.
            QString sql = QStringLiteral("SELECT * FROM [%1]").arg(s.nome);
            if (!TrimSpazi(s.filtro).isEmpty()) {
                Database::ControllaEspressione(s.filtro, false);
                sql += QStringLiteral(" WHERE (") + s.filtro + u')';
            }
            if (!TrimSpazi(s.ordine).isEmpty()) {
                Database::ControllaEspressione(s.ordine, true);
                sql += QStringLiteral(" ORDER BY ") + s.ordine;
            }
            // Only the filtered or ordered table runs under the time and size limit; a plain table
            // or a given query does not.
            LimiteCalcolo limite;
            try {
                nuovo = dbArchivio.OpenQuery(sql);
            } catch (const Errore& e) {
                if (limite.Interrotto(&e)) throw limite.Rifiuto();
                throw;
            }
            if (limite.Interrotto()) throw limite.Rifiuto();
        } else {
            nuovo = dbArchivio.OpenQuery(s.sql, s.valori);
        }
        // A lazy table starts at zero and learns its size by walking; other sources take the
        // record set's count at once.
        const int totale = pigra ? 0 : nuovo.RecordCount();
        std::vector<ColonnaInterna> colonne = Colonne(nuovo);

        beginResetModel();
        m_rs = std::move(nuovo);
        m_lettore = std::move(lettore);
        m_pigra = pigra;
        m_sorgente = s;
        m_colonne = std::move(colonne);
        m_totale = totale;
        Azzera();
        m_aperta = true;
        // Walks at most kPrimoLotto rows. A table of 10 rows ends the walk early, leaving m_totale
        // at 10 and no count pending.
        if (pigra) {
            Cammina(kPrimoLotto - 1);
            m_totale = int(m_segni.size());
            m_contoInSospeso = !m_finito;
        }
        endResetModel();
        // The generation captured here makes the timer do nothing if the model has been reset or
        // reopened before it fires.
        if (m_contoInSospeso)
            QTimer::singleShot(0, this, [this, generazione = m_generazione] {
                if (generazione == m_generazione) CompletaConteggio();
            });
    }

    // The rows past the first ones, counted; the walk reads them when they
    // come into view.
    void CompletaConteggio()
    {
        // Runs at most once per opening. Callers that need a row past the first batch call it
        // themselves, ahead of the timer.
        if (!m_contoInSospeso) return;
        m_contoInSospeso = false;
        int n = 0;
        try {
            // The count comes from the reading record set, so the walk's position is not moved.
            n = m_finito ? int(m_segni.size()) : Lettore().RecordCount();
        } catch (const Errore& e) {
            Differisci(e);
            return;
        }
        // When the count is smaller than the rows already walked, nothing is removed here; Cammina
        // meets the end and CorreggiConteggio removes them.
        if (n <= m_totale) return;  // fewer now: the walk finds out at the end
        beginInsertRows(QModelIndex(), m_totale, n - 1);
        // A new row being edited sits at index m_totale, just past the data, so it moves with the
        // end.
        if (m_rigaModifica == m_totale) m_rigaModifica = n;  // the new row stays last
        m_totale = n;
        endInsertRows();
    }

    // Both record sets are closed and the model shows no rows or columns until the next Apri.
    void Chiudi()
    {
        beginResetModel();
        m_rs.Close();
        m_lettore.Close();
        m_aperta = false;
        m_totale = 0;
        Azzera();
        endResetModel();
    }

    // Matching is case-insensitive. With several fields of the same name, the last one wins
    // because the loop does not stop. A chosen column missing from the record set throws
    // kCampoNonTrovato.
    std::vector<ColonnaInterna> Colonne(const Recordset& rs) const
    {
        std::vector<ColonnaInterna> out;
        const QStringList nomi = rs.FieldNames();
        auto aggiungi = [&](const QString& campo, const QString& titolo,
                            const std::function<QString(const QVariant&)>& formato) {
            int pos = -1;
            for (int i = 0; i < nomi.size(); ++i)
                if (nomi.at(i).compare(campo, Qt::CaseInsensitive) == 0) pos = i;
            if (pos < 0)
                throw Errore(errdb::kCampoNonTrovato,
                             QStringLiteral("Elemento non trovato nell'insieme: campo '%1'.").arg(campo));
            ColonnaInterna c;
            c.campo = nomi.at(pos);
            c.titolo = titolo.isEmpty() ? c.campo : titolo;
            c.formato = formato;
            c.pos = pos;
            c.def = rs.FieldDef(c.campo);
            // Whether a column takes edits is settled once per opening.
            c.scrivibile = rs.Updatable() && !(c.def.attributi & kAttrAutoIncremento);
            out.push_back(std::move(c));
        };
        // With no chosen columns every field is shown, titled by its own name.
        if (m_scelte.empty())
            for (const QString& n : nomi) aggiungi(n, QString(), {});
        else
            for (const GrigliaDati::Colonna& c : m_scelte) aggiungi(c.campo, c.titolo, c.formato);
        return out;
    }

    void Azzera()
    {
        // Raising the generation cancels any pending CompletaConteggio timer for the previous
        // source.
        ++m_generazione;
        m_contoInSospeso = false;
        m_segni.clear();
        m_cache.clear();
        m_fifo.clear();
        m_finito = false;
        m_sullUltimo = false;
        m_rigaModifica = -1;
        m_valori.clear();
        m_erroreDifferito.reset();
    }

    // ---- walking ----------------------------------------------------------

    // The record set that reads rows by bookmark and takes the edits: for a
    // table a second one, so that the walk is never moved.
    Recordset& Lettore() const { return m_pigra ? m_lettore : m_rs; }

    // Values follow the order of m_colonne, not the order of the record set's fields.
    std::vector<QVariant> LeggeCorrente(const Recordset& rs) const
    {
        std::vector<QVariant> v;
        v.reserve(m_colonne.size());
        for (const ColonnaInterna& c : m_colonne) v.push_back(rs.FieldAt(c.pos));
        return v;
    }

    // The FIFO records each row once, in order of first caching. Storing a row that is already
    // cached replaces its values but leaves it in place. Once 4096 rows are held, caching row 4097
    // evicts the oldest.
    void Metti(int r, std::vector<QVariant> valori) const
    {
        if (!m_cache.contains(r)) {
            m_fifo.push_back(r);
            while (int(m_fifo.size()) > kRigheInMemoria) {
                m_cache.remove(m_fifo.front());
                m_fifo.pop_front();
            }
        }
        m_cache.insert(r, std::move(valori));
    }

    // Walks the source until row `fino` has its bookmark; false when the
    // source ends before it.
    // The archive was closed under the grid (its copy, its repair): the
    // source is opened again once the painting that found it is over.
    bool Chiusa() const
    {
        // True only when the model is open and a record set it needs is closed: m_rs always, and
        // m_lettore too for a lazy table.
        if (!m_aperta || (m_rs.IsOpen() && (!m_pigra || m_lettore.IsOpen()))) return false;
        // A single reopening is scheduled however many cells find the source closed during one
        // painting.
        if (!m_riaperturaProgrammata) {
            m_riaperturaProgrammata = true;
            // At that point the source may have come back on its own, so it is tested again. A
            // failed reopening closes the grid and shows the error.
            QTimer::singleShot(0, const_cast<ModelloGriglia*>(this), [this] {
                auto* m = const_cast<ModelloGriglia*>(this);
                m->m_riaperturaProgrammata = false;
                if (!m->m_aperta || !Chiusa()) return;
                try {
                    const Sorgente s = m->m_sorgente;
                    m->Apri(s);
                    m->m_griglia->m_selezione.clear();
                } catch (const Errore& e) {
                    m->Chiudi();
                    m->m_griglia->Segnala(e);
                }
            });
        }
        return true;
    }

    // Rows already walked return at once. After the end, a failure or a close, it returns false
    // without touching the source.
    bool Cammina(int fino) const
    {
        if (fino < int(m_segni.size())) return true;
        if (m_finito || !m_aperta || Chiusa()) return false;
        // Rows below this index get only a bookmark. For fino 10000, rows 9744 to 10000 get their
        // values cached as well.
        const int vicine = fino - kVicine;
        try {
            while (int(m_segni.size()) <= fino) {
                if (m_segni.empty()) {
                    m_rs.MoveFirst();
                } else {
                    // m_sullUltimo says m_rs still stands on the last bookmarked row, so the
                    // repositioning can be skipped; reading by bookmark through m_rs clears it.
                    if (!m_sullUltimo) m_rs.SetBookmark(m_segni.back());
                    m_rs.MoveNext();
                }
                m_sullUltimo = true;
                if (m_rs.Eof()) {
                    m_finito = true;
                    // The count taken at opening, or the one from the first batch, did not match
                    // the real end, so the row count is corrected after painting.
                    if (int(m_segni.size()) != m_totale) PianificaConteggio();
                    return false;
                }
                const int r = int(m_segni.size());
                m_segni.push_back(m_rs.Bookmark());
                // Caching the values as they pass saves reading the row again by bookmark.
                if (r >= vicine) Metti(r, LeggeCorrente(m_rs));
            }
        } catch (const Errore& e) {
            // A failure ends the walk for good. The rows found so far become the count, and the
            // error is shown once painting is over.
            m_finito = true;
            Differisci(e);
            PianificaConteggio();
            return false;
        }
        return true;
    }

    // The values of a row; nullptr past the end, an empty row for a row
    // that the archive no longer holds.
    const std::vector<QVariant>* Valori(int r) const
    {
        // Rows past the known count, including the new row, have no values.
        if (r < 0 || r >= m_totale) return nullptr;
        const bool chiusa = Chiusa();  // rows already read are shown meanwhile
        if (auto it = m_cache.constFind(r); it != m_cache.constEnd()) return &it.value();
        if (chiusa || !Cammina(r)) return nullptr;
        // The walk may have cached the row on its way; otherwise it is read by its bookmark.
        if (auto it = m_cache.constFind(r); it != m_cache.constEnd()) return &it.value();
        Recordset& l = Lettore();
        try {
            l.SetBookmark(m_segni[size_t(r)]);
            // Reading through m_rs moves it off the last walked row, so the next walk step must
            // reposition it.
            if (&l == &m_rs) m_sullUltimo = false;
            Metti(r, LeggeCorrente(l));
        } catch (const Errore& e) {
            // A row deleted or missing from the archive is not an error to show. Its empty entry
            // makes the cell read "#Eliminato".
            if (e.Numero() != errdb::kNessunRecord && e.Numero() != errdb::kRecordEliminato) Differisci(e);
            Metti(r, {});
        }
        return &m_cache.find(r).value();
    }

    // A failure met while painting is shown after it.
    void Differisci(const Errore& e) const
    {
        // Only the first failure since the last reset is shown; the rest are dropped until Azzera
        // clears it.
        if (m_erroreDifferito) return;
        m_erroreDifferito = e;
        QTimer::singleShot(0, m_griglia, [g = m_griglia, e] { g->Segnala(e); });
    }

    // The count taken at opening no longer matches the source: the grid
    // follows, outside the painting that found it.
    void PianificaConteggio() const
    {
        // The timer belongs to the model, so it is dropped if the model is destroyed first.
        QTimer::singleShot(0, const_cast<ModelloGriglia*>(this),
                           [this] { const_cast<ModelloGriglia*>(this)->CorreggiConteggio(); });
    }

    // Does nothing until the walk has reached the end, when m_segni holds every row. Rows are then
    // removed or added so that m_totale equals the number of bookmarks.
    void CorreggiConteggio()
    {
        if (!m_finito) return;
        m_contoInSospeso = false;
        const int trovate = int(m_segni.size());
        if (trovate < m_totale) {
            beginRemoveRows(QModelIndex(), trovate, m_totale - 1);
            for (int r = trovate; r < m_totale; ++r) m_cache.remove(r);
            // Pending edits on a row that turned out not to exist are discarded along with it.
            if (m_rigaModifica >= trovate && m_rigaModifica < m_totale) {
                m_rigaModifica = -1;
                m_valori.clear();
            }
            m_totale = trovate;
            endRemoveRows();
        } else if (trovate > m_totale) {
            beginInsertRows(QModelIndex(), m_totale, trovate - 1);
            if (m_rigaModifica == m_totale) m_rigaModifica = trovate;  // the new row moves down
            m_totale = trovate;
            endInsertRows();
        }
    }

    // The whole source walked (before a row is added at its end).
    void CamminaTutto()
    {
        // A source that is not lazy had its full count at opening, so nothing is walked.
        if (!m_pigra) return;
        while (!m_finito) Cammina(int(m_segni.size()));
        CorreggiConteggio();
    }

    // ---- Qt model ---------------------------------------------------------

    bool RigaNuova(int r) const { return AggiuntaAttiva() && r == m_totale; }
    // The "*" row exists only while adding is on and the open source can be updated.
    bool AggiuntaAttiva() const { return m_aperta && m_aggiunta && m_rs.Updatable(); }

    int rowCount(const QModelIndex& p = QModelIndex()) const override
    {
        if (p.isValid() || !m_aperta) return 0;
        // One more row than the data when the "*" row is shown.
        return m_totale + (AggiuntaAttiva() ? 1 : 0);
    }
    int columnCount(const QModelIndex& p = QModelIndex()) const override
    {
        return p.isValid() || !m_aperta ? 0 : int(m_colonne.size());
    }

    QVariant ValoreCella(int r, int c, bool* eliminata = nullptr) const
    {
        // Pending edits of the row being changed are shown over the stored values, column by
        // column.
        if (r == m_rigaModifica) {
            auto it = m_valori.find(c);
            if (it != m_valori.end()) return it->second;
        }
        if (RigaNuova(r)) return QVariant();
        const std::vector<QVariant>* v = Valori(r);
        if (!v) return QVariant();
        // An empty vector is the marker for a row the archive no longer holds.
        if (v->empty()) {
            if (eliminata) *eliminata = true;
            return QVariant();
        }
        return (*v)[size_t(c)];
    }

    QString Testo(int r, int c) const
    {
        bool eliminata = false;
        const QVariant v = ValoreCella(r, c, &eliminata);
        // A deleted row shows this text in every column, whatever its format.
        if (eliminata) return QStringLiteral("#Eliminato");
        const ColonnaInterna& col = m_colonne[size_t(c)];
        return col.formato ? col.formato(v) : TestoPredefinito(v, col.def);
    }

    QVariant data(const QModelIndex& i, int ruolo) const override
    {
        if (!i.isValid() || i.column() >= int(m_colonne.size())) return QVariant();
        const ColonnaInterna& col = m_colonne[size_t(i.column())];
        switch (ruolo) {
        case Qt::DisplayRole: return Testo(i.row(), i.column());
        // The editor gets the default text even when the column has its own format. For Text
        // fields the trailing spaces are trimmed, so the editor does not start with them.
        case Qt::EditRole: {
            const QVariant v = ValoreCella(i.row(), i.column());
            const QString t = TestoPredefinito(v, col.def);
            return col.def.tipo == TipoCampo::Text ? RTrimSpazi(t) : t;
        }
        case Qt::TextAlignmentRole:
            return Numerico(col.def) ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter))
                                     : QVariant(int(Qt::AlignLeft | Qt::AlignVCenter));
        default: return QVariant();
        }
    }

    QVariant headerData(int s, Qt::Orientation o, int ruolo) const override
    {
        if (ruolo != Qt::DisplayRole) return QVariant();
        if (o == Qt::Horizontal) return s >= 0 && s < int(m_colonne.size()) ? m_colonne[size_t(s)].titolo : QString();
        // Vertical header: "*" on the new row unless it is being edited, a pencil on the row being
        // edited, and a triangle on the chosen row.
        if (RigaNuova(s) && s != m_rigaModifica) return QStringLiteral("*");
        if (s == m_rigaModifica) return QStringLiteral("\u270E");
        // The record selector of the row chosen as current.
        if (m_griglia->m_segnaScelta && s == m_griglia->RigaScelta()) return QStringLiteral("\u25BA");
        return QString();
    }

    // Cells of the new row are writable whenever their column is. Existing rows also need editing
    // to be switched on.
    bool Scrivibile(int r, int c) const
    {
        if (!m_aperta || r < 0 || c < 0 || c >= int(m_colonne.size()) || !m_colonne[size_t(c)].scrivibile) return false;
        if (RigaNuova(r)) return true;
        return m_modifica && r < m_totale;
    }

    Qt::ItemFlags flags(const QModelIndex& i) const override
    {
        if (!i.isValid()) return Qt::NoItemFlags;
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (Scrivibile(i.row(), i.column())) f |= Qt::ItemIsEditable;
        return f;
    }

    bool setData(const QModelIndex& i, const QVariant& valore, int ruolo) override
    {
        if (ruolo != Qt::EditRole || !i.isValid()) return false;
        // Every value reaches Scrive as text; conversion and checking happen there.
        return Scrive(i.row(), i.column(), valore.toString());
    }

    // ---- editing ----------------------------------------------------------

    // The "*" row comes and goes with the switch.
    void ImpostaAggiunta(bool consenti)
    {
        if (consenti == m_aggiunta) return;
        // Turning adding off throws away the changes typed into the new row before the row
        // disappears.
        if (!consenti && RigaNuova(m_rigaModifica)) Annulla();
        const bool prima = AggiuntaAttiva();
        const int r = m_totale;
        // When the "*" row cannot be shown, the flag is stored and the row count does not change.
        if (!m_aperta || !m_rs.Updatable()) {
            m_aggiunta = consenti;
            return;
        }
        // The row at index m_totale appears or disappears around the flag change, so the view sees
        // the count change between begin and end.
        if (!prima)
            beginInsertRows(QModelIndex(), r, r);
        else
            beginRemoveRows(QModelIndex(), r, r);
        m_aggiunta = consenti;
        if (!prima)
            endInsertRows();
        else
            endRemoveRows();
    }

    bool Scrive(int r, int c, const QString& testo)
    {
        if (!Scrivibile(r, c)) return false;
        // Writing into another row first stores the row being changed. If the archive refuses it,
        // the new value is not taken.
        if (m_rigaModifica >= 0 && m_rigaModifica != r && !m_griglia->SalvaModifiche()) return false;
        // Saving may walk the source and correct the count, so the row index is checked again.
        if (r > m_totale) return false;  // the row moved while the other was stored
        const ColonnaInterna& col = m_colonne[size_t(c)];
        const bool testuale = col.def.tipo == TipoCampo::Text || col.def.tipo == TipoCampo::Memo;
        // An empty or blank entry in a non-text field becomes null; text and memo fields keep the
        // text as typed.
        const QVariant grezzo = (!testuale && TrimSpazi(testo).isEmpty()) ? QVariant() : QVariant(testo);
        QVariant valore;
        try {
            // CheckField converts the text to the field's value. A refusal is shown and the cell
            // keeps its old value.
            valore = Lettore().CheckField(col.campo, grezzo);
        } catch (const Errore& e) {
            m_griglia->Segnala(e);
            return false;
        }
        // The same value again changes nothing.
        const bool gia = r == m_rigaModifica && m_valori.count(c);
        // Typing the stored value again into a clean cell opens no edit. On the new row every
        // entry is recorded.
        if (!gia && !RigaNuova(r) && ValoreCella(r, c) == valore) return true;
        const int prima = m_rigaModifica;
        m_rigaModifica = r;
        m_valori[c] = valore;
        emit dataChanged(index(r, c), index(r, c));
        if (prima != r) emit headerDataChanged(Qt::Vertical, r, r);
        return true;
    }

    void Annulla()
    {
        if (m_rigaModifica < 0) return;
        const int r = m_rigaModifica;
        m_rigaModifica = -1;
        m_valori.clear();
        // The row may no longer exist; only a row the view still has is repainted.
        if (r < rowCount()) {
            emit dataChanged(index(r, 0), index(r, columnCount() - 1));
            emit headerDataChanged(Qt::Vertical, r, r);
        }
    }

    // Stores the changed row; false (changes kept) when the archive refused it.
    bool Salva()
    {
        // No row being changed, or a row with no changed cells, counts as saved.
        if (m_rigaModifica < 0) return true;
        if (m_valori.empty()) {
            Annulla();
            return true;
        }
        // A PrimaDiSalvare hook that answers false discards the changes and reports success, so
        // moving on is not blocked.
        if (m_griglia->PrimaDiSalvare && !m_griglia->PrimaDiSalvare()) {
            Annulla();
            return true;
        }
        const bool nuova = RigaNuova(m_rigaModifica);
        // The new row must land after every row of the source, so the rest of a lazy table is
        // walked and the count corrected first.
        if (nuova) CamminaTutto();  // the new row goes after every row walked
        // The walk may have ended the edit, for instance when a failure closed it, so the edit is
        // checked again.
        if (m_rigaModifica < 0) return true;
        const int r = m_rigaModifica;
        Recordset& l = Lettore();
        qint64 segno = -1;
        try {
            if (nuova) {
                l.AddNew();
            } else {
                l.SetBookmark(m_segni[size_t(r)]);
                if (&l == &m_rs) m_sullUltimo = false;
                l.Edit();
            }
            for (const auto& [c, v] : m_valori) l.SetField(m_colonne[size_t(c)].campo, v);
            l.Update();
            // A new row's bookmark is the last modified record; an existing row keeps its own.
            segno = nuova ? l.LastModified() : m_segni[size_t(r)];
            l.SetBookmark(segno);
            if (&l == &m_rs) m_sullUltimo = false;
        } catch (const Errore& e) {
            try {
                // On refusal the pending record edit is cancelled while the grid's own changes
                // stay in m_valori; the error is shown and false keeps the current row from moving
                // on.
                if (l.IsOpen() && l.EditMode() != dbEditNone) l.CancelUpdate();
            } catch (const Errore&) {
            }
            m_griglia->Segnala(e);
            return false;
        }
        std::vector<QVariant> letta;
        try {
            // A failure to read the row back leaves an empty vector, and the row then shows
            // "#Eliminato".
            letta = LeggeCorrente(l);
        } catch (const Errore&) {
        }
        m_rigaModifica = -1;
        m_valori.clear();
        // The new row becomes a data row at its old index, and the "*" row shifts down by one.
        if (nuova) {
            m_segni.push_back(segno);
            Metti(r, std::move(letta));
            beginInsertRows(QModelIndex(), m_totale + 1, m_totale + 1);
            ++m_totale;
            endInsertRows();
        } else {
            Metti(r, std::move(letta));
        }
        emit dataChanged(index(r, 0), index(r, columnCount() - 1));
        emit headerDataChanged(Qt::Vertical, r, std::min(r + 1, rowCount() - 1));
        return true;
    }

    bool Elimina(int r)
    {
        // Deleting needs an open, updatable source with deletion allowed, and a row that exists in
        // the data.
        if (!m_aperta || !m_eliminazione || r < 0 || r >= m_totale || !m_rs.Updatable()) return false;
        if (m_rigaModifica == r)
            Annulla();
        else if (m_rigaModifica >= 0 && !m_griglia->SalvaModifiche())
            return false;
        // Saving another row and the hook can both change the count, so the row is checked again
        // after each.
        if (r >= m_totale || !Cammina(r)) return false;
        if (m_griglia->PrimaDiEliminare && !m_griglia->PrimaDiEliminare()) return false;
        if (r >= m_totale) return false;
        const qint64 segno = m_segni[size_t(r)];
        Recordset& l = Lettore();
        try {
            l.SetBookmark(segno);
            if (&l == &m_rs) m_sullUltimo = false;
            l.Delete();
        } catch (const Errore& e) {
            m_griglia->Segnala(e);
            return false;
        }
        beginRemoveRows(QModelIndex(), r, r);
        m_segni.erase(m_segni.begin() + r);
        // Cached rows are re-indexed in their FIFO order. When row 5 is deleted its entry goes,
        // row 7 becomes 6, and rows below 5 keep their index.
        QHash<int, std::vector<QVariant>> cache;
        std::deque<int> fifo;
        for (int k : m_fifo) {
            if (k == r) continue;
            const int n = k > r ? k - 1 : k;
            cache.insert(n, m_cache.value(k));
            fifo.push_back(n);
        }
        m_cache = std::move(cache);
        m_fifo = std::move(fifo);
        if (m_rigaModifica > r) --m_rigaModifica;
        --m_totale;
        endRemoveRows();
        m_griglia->m_selezione.removeAll(segno);
        return true;
    }

    // The grid that owns the model. Errors, the selection and the hooks are reached through it.
    GrigliaDati* m_griglia;
    // Columns chosen through ImpostaColonne; empty means every field.
    std::vector<GrigliaDati::Colonna> m_scelte;
    Sorgente m_sorgente;
    bool m_aperta = false;
    bool m_pigra = false;
    mutable Recordset m_rs;
    mutable Recordset m_lettore;
    std::vector<ColonnaInterna> m_colonne;
    int m_totale = 0;
    // Bookmark of each walked row, by row index; its size is how far the walk has gone.
    mutable std::vector<qint64> m_segni;
    // Values by row index, at most kRigheInMemoria of them. An empty vector marks a row the
    // archive no longer holds.
    mutable QHash<int, std::vector<QVariant>> m_cache;
    // Cached rows in order of first caching, used to pick which row to evict.
    mutable std::deque<int> m_fifo;
    mutable bool m_finito = false;
    // True while a lazy table's full count is still to be taken.
    bool m_contoInSospeso = false;
    // Raised by each Azzera; a timer that captured an older value does nothing.
    int m_generazione = 0;
    mutable bool m_riaperturaProgrammata = false;
    // True while m_rs stands on the last bookmarked row, so the walk can move on without
    // repositioning.
    mutable bool m_sullUltimo = false;
    mutable std::optional<Errore> m_erroreDifferito;
    bool m_modifica = false, m_aggiunta = false, m_eliminazione = false;
    // Row with pending edits, or -1 when there are none; it equals m_totale when the edit is on
    // the new row.
    int m_rigaModifica = -1;
    // Pending values by column index, written together by Salva.
    std::map<int, QVariant> m_valori;
};

// ===========================================================================
// The view

GrigliaDati::GrigliaDati(QWidget* padre) : QTableView(padre)
{
    // The model is created before any source is opened and shows nothing until Apri.
    m_modello = new ModelloGriglia(this);
    setModel(m_modello);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    setWordWrap(false);
    setAlternatingRowColors(true);
    // Rows of one height: the view never measures the rows it does not show.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("MM")));
    // A caption is clicked, not a column selected.
    QHeaderView* h = horizontalHeader();
    // Removing the header's own press and drag connections stops the view from selecting whole
    // columns; clicks go only to ClicIntestazione.
    disconnect(h, &QHeaderView::sectionPressed, nullptr, nullptr);
    disconnect(h, &QHeaderView::sectionEntered, nullptr, nullptr);
    h->setSectionsClickable(true);
    h->setHighlightSections(false);
    connect(h, &QHeaderView::sectionClicked, this, [this](int c) {
        if (ClicIntestazione) ClicIntestazione(c);
    });
}

GrigliaDati::~GrigliaDati() = default;

// Errors go to the MostraErrore hook when it is set, otherwise to a message box.
void GrigliaDati::Segnala(const Errore& e)
{
    if (MostraErrore)
        MostraErrore(e);
    else
        UI().MsgBox(TestoErrore(e), vbOKOnly, kTitoloOBX);
}

// A grid that is open reopens its source so the new columns take effect. A missing field throws
// and leaves the old columns in place.
void GrigliaDati::ImpostaColonne(std::vector<Colonna> colonne)
{
    m_modello->m_scelte = std::move(colonne);
    if (m_modello->m_aperta) {
        ModelloGriglia::Sorgente s = m_modello->m_sorgente;
        m_modello->Apri(s);
        m_selezione.clear();
        Adatta();
    }
}

// Each column is as wide as the larger of its caption and the room for its typical content. A Text
// field of size 100 gets 40 average characters, and one of size 0 gets 1.
void GrigliaDati::Adatta()
{
    const QFontMetrics fm = fontMetrics();
    const int carattere = fm.averageCharWidth();
    for (int c = 0; c < int(m_modello->m_colonne.size()); ++c) {
        const auto& col = m_modello->m_colonne[size_t(c)];
        int caratteri = 12;
        switch (col.def.tipo) {
        case TipoCampo::Text: caratteri = std::min(std::max(col.def.dimensione, 1), 40); break;
        case TipoCampo::Memo: caratteri = 40; break;
        case TipoCampo::Date: caratteri = 19; break;
        case TipoCampo::Byte: caratteri = 4; break;
        case TipoCampo::Integer: caratteri = 6; break;
        default: break;
        }
        // The caption gets two average characters and 8 pixels of margin.
        const int titolo = fm.horizontalAdvance(col.titolo) + 2 * carattere + 8;
        // A date is all digits, wider than the average letter: shown whole.
        const int larghezza = col.def.tipo == TipoCampo::Date
                                  ? fm.horizontalAdvance(QStringLiteral("00/00/0000 00:00:00")) + 12
                                  : carattere * caratteri + 12;
        setColumnWidth(c, std::max(titolo, larghezza));
    }
}

// When opening fails, the exception leaves this method before the selection is cleared, so the old
// source stays shown.
void GrigliaDati::ApriTabella(const QString& tabella, const QString& indice, const QString& filtro,
                              const QString& ordine)
{
    ModelloGriglia::Sorgente s;
    s.tabella = true;
    s.nome = tabella;
    s.indice = indice;
    s.filtro = filtro;
    s.ordine = ordine;
    m_modello->Apri(s);
    m_selezione.clear();
    Adatta();
}

// The values are bound to the statement by the archive.
void GrigliaDati::ApriQuery(const QString& sql, const QVariantList& valori)
{
    ModelloGriglia::Sorgente s;
    s.sql = sql;
    s.valori = valori;
    m_modello->Apri(s);
    m_selezione.clear();
    Adatta();
}

// Reopening resets the model, so the current cell, scroll position and "chosen by the user" state
// are saved first.
void GrigliaDati::Aggiorna()
{
    if (!m_modello->m_aperta) return;
    const int riga = RigaCorrente(), colonna = ColonnaCorrente();
    const bool daSola = m_correnteDaSola;
    const int scorrimento = verticalScrollBar()->value();
    ModelloGriglia::Sorgente s = m_modello->m_sorgente;
    m_modello->Apri(s);
    m_selezione.clear();
    // Counting now gives the view all its rows before the old row and scroll position are put
    // back; otherwise only the first batch would exist.
    m_modello->CompletaConteggio();  // the view goes back where it stood
    if (riga >= 0 && riga < m_modello->rowCount()) ImpostaCorrente(riga, colonna);
    m_correnteDaSola = daSola && RigaCorrente() >= 0;
    verticalScrollBar()->setValue(scorrimento);
}

void GrigliaDati::Chiudi()
{
    m_modello->Chiudi();
    m_selezione.clear();
}

bool GrigliaDati::Aperta() const { return m_modello->m_aperta; }

void GrigliaDati::ConsentiModifica(bool consenti)
{
    m_modello->m_modifica = consenti;
    // Turning editing off discards changes on an existing row but keeps those on the new row,
    // which adding still allows.
    if (!consenti && m_modello->m_rigaModifica >= 0 && !m_modello->RigaNuova(m_modello->m_rigaModifica))
        m_modello->Annulla();
}

void GrigliaDati::ConsentiAggiunta(bool consenti) { m_modello->ImpostaAggiunta(consenti); }

void GrigliaDati::ConsentiEliminazione(bool consenti) { m_modello->m_eliminazione = consenti; }

// Takes the full count first, so the result covers the whole lazy table.
int GrigliaDati::Righe() const
{
    m_modello->CompletaConteggio();
    return m_modello->m_aperta ? m_modello->m_totale : 0;
}

QStringList GrigliaDati::Campi() const
{
    QStringList out;
    for (const auto& c : m_modello->m_colonne) out << c.campo;
    return out;
}

QString GrigliaDati::CampoColonna(int colonna) const
{
    if (colonna < 0 || colonna >= int(m_modello->m_colonne.size())) return QString();
    return m_modello->m_colonne[size_t(colonna)].campo;
}

// Walks up to the row if needed; -1 for a row outside the data or one the walk could not reach.
qint64 GrigliaDati::Segnalibro(int riga) const
{
    if (riga < 0 || riga >= Righe() || !m_modello->Cammina(riga)) return -1;
    return m_modello->m_segni[size_t(riga)];
}

QVariant GrigliaDati::Valore(int riga, const QString& campo) const
{
    // A row past the first batch can only be reached after the full count.
    if (riga >= m_modello->m_totale) m_modello->CompletaConteggio();
    for (int c = 0; c < int(m_modello->m_colonne.size()); ++c)
        if (m_modello->m_colonne[size_t(c)].campo.compare(campo, Qt::CaseInsensitive) == 0)
            return m_modello->ValoreCella(riga, c);
    return QVariant();
}

QString GrigliaDati::TestoCella(int riga, int colonna) const
{
    if (riga >= m_modello->m_totale) m_modello->CompletaConteggio();
    if (riga < 0 || riga >= m_modello->rowCount() || colonna < 0 || colonna >= m_modello->columnCount())
        return QString();
    return m_modello->Testo(riga, colonna);
}

int GrigliaDati::RigaCorrente() const { return currentIndex().isValid() ? currentIndex().row() : -1; }
int GrigliaDati::ColonnaCorrente() const { return currentIndex().isValid() ? currentIndex().column() : -1; }
// -1 when the current row was set by the view on taking focus rather than chosen.
int GrigliaDati::RigaScelta() const { return m_correnteDaSola ? -1 : RigaCorrente(); }

// The current cell is moved without touching the selection, and the row is scrolled into view; an
// index outside the model is ignored.
void GrigliaDati::ImpostaCorrente(int riga, int colonna)
{
    if (riga >= m_modello->m_totale) m_modello->CompletaConteggio();
    const QModelIndex i = m_modello->index(riga, std::max(colonna, 0));
    if (!i.isValid()) return;
    selectionModel()->setCurrentIndex(i, QItemSelectionModel::NoUpdate);
    scrollTo(i);
}

QList<qint64> GrigliaDati::SelBookmarks() const { return m_selezione; }

// Moves the current cell to the row and selects the whole row, either adding it to the selection
// or replacing it.
void GrigliaDati::SelezionaRiga(int riga, bool aggiungi)
{
    if (riga >= m_modello->m_totale) m_modello->CompletaConteggio();
    const QModelIndex i = m_modello->index(riga, std::max(ColonnaCorrente(), 0));
    if (!i.isValid()) return;
    selectionModel()->setCurrentIndex(i, QItemSelectionModel::NoUpdate);
    selectionModel()->select(i, (aggiungi ? QItemSelectionModel::Select : QItemSelectionModel::ClearAndSelect) |
                                    QItemSelectionModel::Rows);
}

void GrigliaDati::AzzeraSelezione()
{
    selectionModel()->clearSelection();
    m_selezione.clear();
}

bool GrigliaDati::ScriveCella(int riga, int colonna, const QString& testo)
{
    if (riga >= m_modello->m_totale) m_modello->CompletaConteggio();
    if (riga != RigaCorrente()) ImpostaCorrente(riga, colonna);
    // Moving the current row tries to save the edited row. If that was refused, the edit is still
    // open and the new text is not taken.
    if (m_modello->m_rigaModifica >= 0 && m_modello->m_rigaModifica != riga) return false;  // left unstored
    return m_modello->Scrive(riga, colonna, testo);
}

bool GrigliaDati::SalvaModifiche()
{
    // Saving can lead back here through Scrive or a change of current cell; a nested call returns
    // false without saving.
    if (m_inSalvataggio) return false;
    m_inSalvataggio = true;
    const bool ok = m_modello->Salva();
    m_inSalvataggio = false;
    return ok;
}

void GrigliaDati::AnnullaModifiche() { m_modello->Annulla(); }

bool GrigliaDati::InModifica() const { return m_modello->m_rigaModifica >= 0; }

bool GrigliaDati::EliminaRiga(int riga)
{
    if (riga >= m_modello->m_totale) m_modello->CompletaConteggio();
    return m_modello->Elimina(riga);
}

// m_inIngresso marks the change of current cell that the base handler may make, so currentChanged
// does not count it as chosen.
void GrigliaDati::focusInEvent(QFocusEvent* e)
{
    // Taking the focus without a current cell, the view makes its first cell
    // current: nobody chose that row.
    const bool cera = currentIndex().isValid();
    m_inIngresso = true;
    QTableView::focusInEvent(e);
    m_inIngresso = false;
    if (!cera && currentIndex().isValid()) {
        m_correnteDaSola = true;
        SegnaScelta(-1, currentIndex().row());
    }
}

// Repaints the header of both rows so the triangle moves; rows outside the model are skipped.
void GrigliaDati::SegnaScelta(int prima, int dopo)
{
    if (!m_segnaScelta) return;
    for (int r : {prima, dopo})
        if (r >= 0 && r < m_modello->rowCount()) emit m_modello->headerDataChanged(Qt::Vertical, r, r);
}

void GrigliaDati::currentChanged(const QModelIndex& corrente, const QModelIndex& precedente)
{
    QTableView::currentChanged(corrente, precedente);
    // Any change of current cell except the one made on focus counts as chosen.
    if (!m_inIngresso) m_correnteDaSola = false;
    SegnaScelta(precedente.isValid() ? precedente.row() : -1, corrente.isValid() ? corrente.row() : -1);
    const int r = m_modello->m_rigaModifica;
    // Leaving the row being edited stores it; a refusal keeps the edit open.
    if (r >= 0 && corrente.row() != r && !m_inSalvataggio) SalvaModifiche();
}

// Keeps m_selezione as bookmarks, so the selection names records rather than row positions.
void GrigliaDati::selectionChanged(const QItemSelection& scelte, const QItemSelection& tolte)
{
    QTableView::selectionChanged(scelte, tolte);
    for (const QItemSelectionRange& t : tolte)
        for (int r = t.top(); r <= t.bottom(); ++r) {
            // A row removed from one range but still selected by another stays in the list.
            if (selectionModel()->isRowSelected(r, QModelIndex())) continue;
            if (r < int(m_modello->m_segni.size())) m_selezione.removeAll(m_modello->m_segni[size_t(r)]);
        }
    for (const QItemSelectionRange& s : scelte)
        for (int r = s.top(); r <= s.bottom(); ++r) {
            // Segnalibro walks to the row if needed, so a long selection may read the source up to
            // its last row.
            const qint64 segno = Segnalibro(r);
            if (segno >= 0 && !m_selezione.contains(segno)) m_selezione.append(segno);
        }
}

QItemSelectionModel::SelectionFlags GrigliaDati::selectionCommand(const QModelIndex& indice, const QEvent* evento) const
{
    // Rows are selected with their selectors at the left; a click or a move
    // among the cells only moves the current cell and lets go of the rows
    // (unless the window wants a click to choose its row).
    if (m_sceltaConClic) return QTableView::selectionCommand(indice, evento);
    if (evento) {
        switch (evento->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        // A press or a key clears the row selection, so only the selectors in the vertical header
        // select rows.
        case QEvent::KeyPress: return QItemSelectionModel::Clear;
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease: return QItemSelectionModel::NoUpdate;
        default: break;
        }
    }
    return QTableView::selectionCommand(indice, evento);
}

void GrigliaDati::keyPressEvent(QKeyEvent* e)
{
    if (state() != QAbstractItemView::EditingState) {
        // Outside an open editor, Delete with no modifiers deletes the current row when deletion
        // is on, and Escape discards the pending edits; every other key goes to the view.
        if (e->key() == Qt::Key_Delete && e->modifiers() == Qt::NoModifier && m_modello->m_eliminazione) {
            if (RigaCorrente() >= 0) EliminaRiga(RigaCorrente());
            e->accept();
            return;
        }
        if (e->key() == Qt::Key_Escape && InModifica()) {
            AnnullaModifiche();
            e->accept();
            return;
        }
    }
    QTableView::keyPressEvent(e);
}

}  // namespace obx
