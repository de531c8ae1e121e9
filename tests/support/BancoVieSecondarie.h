// The console of the tests that walk a sitting's less-travelled roads: no
// units wired, the keys of every vote read from the test file of votes,
// the fake clock, one monitor, the sitting open and the eight seats of the
// fixture council brought in by the operator's clicks.  Its helpers are
// public so that a table of roads can drive it from its rows.
#pragma once

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "console/Spoglio.h"
#include "console/frmCons.h"
#include "platform/Database.h"
#include "platform/Elenchi.h"
#include "platform/Temporizzatore.h"
#include "shell/Globali.h"
#include "support/BancoConsole.h"

namespace obx::test {

// One row of "VOTI", the fields these tests read.
struct RigaVotoVia {
    int favorevoli = 0, contrari = 0, astenuti = 0, presenti = 0;
    QString tipo, voti, votanti;
    QDateTime inizio;
};

class BancoVieSecondarie : public BancoConsole {
public:
    frmCons* f = nullptr;

    // Sets the fake clock to a time of the sitting's day.
    void Ora(int h, int m, int s = 0) { servizi->clock.Imposta(QDateTime(QDate(2026, 1, 15), QTime(h, m, s))); }

    // Everybody enters through the console, as the operator's clicks do.
    void EntranoTutti()
    {
        for (size_t i = 1; i < aPosti.size(); ++i)
            if (!(aPosti[i].iStato & kPresente)) f->EntraEsce(int(i));
    }
    // The operator's click on a seat: in or out.
    QString EntraEsce(int iPosto) { return f->EntraEsce(iPosto); }

    // A seat action chosen from the seat's dialog (code 6 present and not
    // voting, 9 declared absent, 10 requester).
    void AzionePosto(int iPosto, int iCodice)
    {
        f->txtAnag_MouseDown(aPosti[size_t(iPosto)].iPulsanteAN, 32, iCodice, 0, 0);
    }

    // Chooses the entry of a console combo whose text is the one given.
    static void Sceglie(ElencoCombo* c, const QString& voce)
    {
        for (int k = 0; k < c->ListCount(); ++k)
            if (c->List(k) == voce) {
                c->SetListIndex(k);
                return;
            }
        ADD_FAILURE() << "no entry " << voce.toStdString();
    }
    // Chooses the agenda entry (or the act) whose text holds the one given.
    void Argomento(const QString& parte)
    {
        ElencoCombo* c = f->cmbArgo(0);
        for (int k = 0; k < c->ListCount(); ++k)
            if (c->List(k).contains(parte)) {
                c->SetListIndex(k);
                return;
            }
        ADD_FAILURE() << "no item " << parte.toStdString();
    }
    void TipoVoto(const QString& nome) { Sceglie(f->cmbTipoVoto(), nome); }

    // Opens a vote ("Aperta", or "Prova" with xProva) of the kind chosen;
    // seat n presses tasti[n] (read from the test file); once those keys
    // are in, the vote is closed with "Chiusa", confirmed where the console
    // asks.  domande: the further questions the opening asks, in order, with
    // their answers; attesi: the keys that count (-1: every one of tasti);
    // xAnnulla: "Annulla" instead of "Chiusa".
    void Vota(const std::map<int, char>& tasti, bool xProva = false,
              const std::vector<std::pair<QString, int>>& domande = {}, int attesi = -1, bool xAnnulla = false)
    {
        QByteArray testo;
        for (const auto& [posto, tasto] : tasti) testo += QByteArray::number(posto) + '=' + tasto + "\r\n";
        QFile file(cCartella + QStringLiteral("votiOBX.txt"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(testo);
        file.close();
        for (const auto& [domanda, risposta] : domande) (*ui)->AttendiMsg(domanda, risposta);
        if (attesi < 0) attesi = int(tasti.size());
        bool chiuso = false;
        CliccaDurante(f->cmdVoto(xProva ? 5 : 0), [&] {
            if (!oVoto.RaccoglieTasti() || iVotiRicevuti < attesi) return false;
            chiuso = true;
            ChiudeOAnnulla(f, xAnnulla);
            return true;
        });
        EXPECT_TRUE(chiuso);
    }
    // The answer to a question the console is about to ask.
    void Risponde(const QString& domanda, int risposta) { (*ui)->AttendiMsg(domanda, risposta); }
    // "Presenze": back to the attendance view after an outcome.
    void Presenze() { f->cmdVoto_Click(2); }

    static std::vector<RigaVotoVia> RigheVoti()
    {
        std::vector<RigaVotoVia> v;
        Recordset rs = dbArchivio.OpenQuery(QStringLiteral("SELECT * FROM ") + cTabelle[4] +
                                            QStringLiteral(" ORDER BY lCodiceVT;"));
        for (; !rs.Eof(); rs.MoveNext()) {
            RigaVotoVia r;
            r.favorevoli = rs.Field(QStringLiteral("iFavorevoliVT")).toInt();
            r.contrari = rs.Field(QStringLiteral("iContrariVT")).toInt();
            r.astenuti = rs.Field(QStringLiteral("iAstenutiVT")).toInt();
            r.presenti = rs.Field(QStringLiteral("iPresentiVT")).toInt();
            r.tipo = rs.Field(QStringLiteral("cPaleseVT")).toString();
            r.voti = rs.Field(QStringLiteral("cVotiVT")).toString();
            r.votanti = rs.Field(QStringLiteral("cVotantiVT")).toString();
            r.inizio = rs.Field(QStringLiteral("dDataOraIniVT")).toDateTime();
            v.push_back(r);
        }
        return v;
    }
    // The events logged from the code given on (0: all).
    static std::vector<RigaEvento> EventiDa(int codice)
    {
        std::vector<RigaEvento> v;
        for (const RigaEvento& e : Eventi())
            if (e.codice > codice) v.push_back(e);
        return v;
    }
    static int UltimoEvento()
    {
        const auto e = Eventi();
        return e.empty() ? 0 : e.back().codice;
    }
    static QString Lettere(const std::vector<RigaEvento>& eventi)
    {
        QString s;
        for (const RigaEvento& e : eventi) s += e.lettera;
        return s;
    }

protected:
    void SetUp() override
    {
        BancoConsole::SetUp();
        if (HasFatalFailure()) return;
        iModoOBX = 0;
        iTipoTAB = 1;
        iConfigOBX = 0;
        iVotanti = 8;
        iRichiedenti = {};
        cVotiPrecedenti.Azzera(QChar(u'0'));
        Ora(9, 0);
        (*ui)->AttendiMsg(QStringLiteral("usa VotiObx.txt"), vbYes);
        f = Apre();
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(iModoOBX & kCablaggioFileVoti, kCablaggioFileVoti);
        f->croTimer().SetEnabled(false);
        ApreSeduta(f);
        EntranoTutti();
        ASSERT_EQ(iPresenti, 8);
    }
    void TearDown() override
    {
        BancoConsole::TearDown();
        iModoOBX = kCablaggioVotatori;
        iVotanti = 0;
    }
};

// One road of a table of cases: its name, the assembly kind it runs in and
// what it does on the console.
struct Percorso {
    const char* nome;
    int assemblea;
    std::function<void(BancoVieSecondarie&)> esegue;
};
inline std::ostream& operator<<(std::ostream& os, const Percorso& p) { return os << p.nome; }
inline std::string NomePercorso(const ::testing::TestParamInfo<Percorso>& i) { return std::string(i.param.nome); }

// The console of the assembly kind the case names.
class BancoPercorsi : public BancoVieSecondarie, public ::testing::WithParamInterface<Percorso> {
protected:
    int Tipo() const override { return GetParam().assemblea; }
};

// The same key for each of the seats.
inline std::map<int, char> Tasti(std::initializer_list<int> posti, char tasto)
{
    std::map<int, char> m;
    for (int p : posti) m[p] = tasto;
    return m;
}

}  // namespace obx::test
