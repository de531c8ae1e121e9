// A temporary archive folder, scripted dialogs, a fast clock (or one the
// simulator's log moves), a fake Ctrl key and a simulator on a
// pseudo-terminal named as port 3 in "Porte.txt".
#pragma once

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

#include "links/ComSeriali.h"
#include "links/Votatori.h"
#include "shell/Configurazione.h"
#include "shell/Globali.h"
#include "support/ScriptedUI.h"
#include "support/Simulatore.h"

namespace obx::test {

inline constexpr int kPorta = 3;

class LinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        AppTest();
        ASSERT_TRUE(m_dir.isValid());
        cCartella = m_dir.path() + u'/';
        ImpostaConfigurazionePredefinita();
        AzzeraStatoSeduta();
        iTraccia = 14;
        cTipoVoto = QStringLiteral("P");
        iDelibera = 12;
        ImpostaOrologio(&clock);
        ImpostaTastiera(&keys);
    }
    void TearDown() override
    {
        m_passi.stop();
        if (oComTLV.PortOpen()) oComTLV.SetPortOpen(false);
        ChiudeComVotatori(0);  // closes a trace left open
        ImpostaOrologio(nullptr);
        ImpostaTastiera(nullptr);
    }

    // Starts obx-sim with the options and names its line as port 3.
    Simulatore& Avvia(const QStringList& opzioni)
    {
        sim = std::make_unique<Simulatore>(PercorsoSimulatore(), opzioni);
        EXPECT_FALSE(sim->Percorso().isEmpty()) << "obx-sim did not start";
        ScrivePorte(cCartella, {{kPorta, sim->Percorso()}});
        return *sim;
    }

    // From now on the link's clock stands still but for the simulator: it
    // moves on by `secondi` for each line of the simulator's log holding
    // `testo` (a call nobody answers, say), read as the event loop turns
    // inside the link's waits.  Such a wait runs out because the device was
    // silent, and a wait for an answer never does, however late it comes.
    // A wait longer than `secondi` would hold the test: after half a minute
    // with nothing new in the log the test fails and the clock takes steps
    // of an hour.
    void OrologioDalSimulatore(const QString& testo, double secondi)
    {
        ImpostaOrologio(&tenuto);
        m_letti = sim->Righe().size();
        m_fermo.start();
        m_passo = secondi;
        QObject::connect(&m_passi, &QTimer::timeout, [this, testo] {
            const QStringList righe = sim->Righe();
            if (m_letti < righe.size()) m_fermo.start();
            for (; m_letti < righe.size(); ++m_letti)
                if (righe[m_letti].contains(testo)) tenuto.Avanza(m_passo);
            if (m_fermo.elapsed() > 30000 && m_passo < 3600) {
                ADD_FAILURE() << "the link still waits after its " << m_passo << " s on a silent device";
                m_passo = 3600;
                tenuto.Avanza(m_passo);
            }
        });
        m_passi.start(1);
    }

    static QStringList Righe(const QString& file)
    {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly)) return {};
        QStringList r = QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"));
        if (!r.isEmpty() && r.last().isEmpty()) r.removeLast();
        return r;
    }

    QTemporaryDir m_dir;
    ScriptedUI ui;
    OrologioVeloce clock{10};  // the link's waits of seconds take tenths
    OrologioTenuto tenuto;
    TastieraFinta keys;
    std::unique_ptr<Simulatore> sim;

private:
    QTimer m_passi;
    qsizetype m_letti = 0;
    double m_passo = 0;
    QElapsedTimer m_fermo;  // since the log last grew
};

}  // namespace obx::test
