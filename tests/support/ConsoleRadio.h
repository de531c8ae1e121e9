// The console reading the requests to speak on the radio central (7777),
// run by obx-sim on a pseudo-terminal at port 3: the sitting open and every
// member in.  Between tests the link is closed and the model set back.
#pragma once

#include <gtest/gtest.h>

#include <QStringList>
#include <memory>

#include "links/ComSeriali.h"
#include "links/Votatori.h"
#include "shell/Globali.h"
#include "support/ConsoleProva.h"
#include "support/Simulatore.h"

namespace obx::test {

class ConsoleRadio : public ConsoleProva {
protected:
    void TearDown() override
    {
        if (oComTLV.PortOpen()) oComTLV.SetPortOpen(false);
        simulatore.reset();
        ConsoleProva::TearDown();
        iPrenotazioni = 0;
        iProtocolloTLV = 4010;
    }

    // Starts the simulator with "--device 7777" and the given options and
    // makes it the radio central at port 3, no survey running.  False, with
    // the failure recorded, when the simulator does not start.
    bool AvviaCentrale(const QStringList& opzioni = {})
    {
        simulatore = std::make_unique<Simulatore>(PercorsoSimulatore(), QStringList{"--device", "7777"} + opzioni);
        if (simulatore->Percorso().isEmpty()) {
            ADD_FAILURE() << "obx-sim non partito";
            return false;
        }
        ScrivePorte(archivio->Cartella(), {{3, simulatore->Percorso()}});
        iProtocolloTLV = 7777;
        iPortaTLV = 3;
        xRilievoRadio = false;
        return true;
    }

    // The central of AvviaCentrale, then the console opened with the
    // requests to speak read from the keypads, the sitting opened and
    // everybody in.  Null, with the failure recorded, when the simulator or
    // the console does not start.
    frmCons* ApreConRichieste(const QStringList& opzioni = {})
    {
        if (!AvviaCentrale(opzioni)) return nullptr;
        iPrenotazioni = kPrenotazioniDaVotatori;
        frmCons* f = Apre();
        if (!f) {
            ADD_FAILURE() << "console non aperta";
            return nullptr;
        }
        ApreSeduta(f);
        for (size_t i = 1; i < aPosti.size(); ++i) aPosti[i].iStato = 9;
        return f;
    }

    // Lets the console take the central's line between votes, as its tick
    // does, and waits until the central has been started on it.
    void PrendeLaLinea(frmCons* f)
    {
        f->croTimer_Timer();
        ASSERT_TRUE(oComTLV.PortOpen());
        ASSERT_TRUE(simulatore->AttendeRiga(QStringLiteral("RX BB (start)")));
    }

    // The simulator ApreConRichieste started.
    std::unique_ptr<Simulatore> simulatore;
};

}  // namespace obx::test
