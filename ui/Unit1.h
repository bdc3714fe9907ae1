#pragma once

#include "core/TroisListes.h"
#include "db/Connexion.h"
#include "db/ListeAnniversaires.h"
#include "db/RequeteEnfants.h"
#include "ui/ServicesFenetre.h"

#include <QStringList>
#include <QWidget>

#include <memory>

namespace Ui {
class TFMain;
}

namespace calendrino {

// The main window: today's anniversaries of the configured dossier in three
// grids, the month selector, and the parameters page. It owns the database
// connection with its transaction, the three lists and the children statement
// for its whole life. Initialiser brings everything into a consistent state;
// it runs at creation and after every save or cancel. Every handler runs
// inside a guard: a failure shows the standard report and the window goes on.
class TFMain : public QWidget
{
    Q_OBJECT

public:
    // Runs FormCreate: `arguments` are the program's (its name first), of
    // which the second is the number of seconds to wait for the database.
    TFMain(ServicesFenetre services, const QStringList& arguments, QWidget* parent = nullptr);
    ~TFMain() override;

    Connexion IBConnection1; // with its transaction, SQLTransaction1
    ListeAnniversaires SQLQueryDeces;
    ListeAnniversaires SQLQueryMariages;
    ListeAnniversaires SQLQueryNaissances;
    RequeteEnfants SQLQueryEnfants;

    void BoutonAnnulerClick();
    void BoutonBaseClick();
    void BoutonEnregistrerClick();
    void ComboBoxMoisChange();
    void dbGridDecesDblClick();
    void dbGridMariagesDblClick();
    void dbGridNaissancesDblClick();

    qint32 tentative() const { return Tentative; }

protected:
    void showEvent(QShowEvent* evenement) override;

private:
    void FormCreate(const QStringList& arguments);
    void Initialiser();
    void afficherInvite();
    void moisSaisi();
    void proteger(const std::function<void()>& gestionnaire);

    std::unique_ptr<Ui::TFMain> ui;
    ServicesFenetre m_services;
    TroisListes m_listes;
    qint32 Tentative = 0;
    qint32 DelaiAttente = 0;
    bool m_centree = false;
};

} // namespace calendrino
