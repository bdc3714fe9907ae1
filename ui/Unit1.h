#pragma once

#include "core/SessionAnniversaires.h"
#include "ui/ServicesFenetre.h"

#include <QStringList>
#include <QWidget>

#include <memory>

class QPrinter;
class QScrollArea;

namespace Ui {
class TFMain;
}

namespace calendrino {

// The main window: today's anniversaries of the configured dossier in three
// grids, the month selector, and the parameters page. Its session owns the
// database connection with its transaction (IBConnection1, SQLTransaction1),
// the three lists and the children statement for the window's whole life.
// Initialiser brings everything into a consistent state; it runs at creation
// and after every save or cancel. The parameters page also shows, and on save
// creates or removes, the entry that starts the window at log-on. Every handler runs inside a
// guard: a failure shows the standard report and the window goes on. The
// window opens wholly on its screen's available area; where that is smaller
// than the design at the user's scale, the window fits it and its content
// scrolls.
class TFMain : public QWidget
{
    Q_OBJECT

public:
    // Runs FormCreate: `arguments` are the program's (its name first), of
    // which the second is the number of seconds to wait for the database.
    TFMain(ServicesFenetre services, const QStringList& arguments, QWidget* parent = nullptr);
    ~TFMain() override;

    void BoutonAnnulerClick();
    void BoutonBaseClick();
    void BoutonEnregistrerClick();
    void ComboBoxMoisChange();
    void dbGridDecesDblClick();
    void dbGridMariagesDblClick();
    void dbGridNaissancesDblClick();
    // Ctrl+P: the print preview of the month shown, the printed calendar's
    // page (PagesCalendrier), to print from there.
    void imprimer();

    // What the tests and the benchmark look at, or drive as a user would.
    SessionAnniversaires& session() { return m_session; }
    const Connexion& IBConnection1() const { return m_session.connexion(); }
    const ListeAnniversaires& SQLQueryNaissances() const { return m_session.naissances(); }
    const ListeAnniversaires& SQLQueryMariages() const { return m_session.mariages(); }
    const ListeAnniversaires& SQLQueryDeces() const { return m_session.deces(); }
    qint32 tentative() const { return Tentative; }

protected:
    void showEvent(QShowEvent* evenement) override;

private:
    void preparerDefilement();
    void preparerApparence();
    void preparerPageParametres();
    void preparerOrdreTabulation();
    void preparerAccessibilite();
    void preparerGrilles();
    void brancherGestionnaires();

    void FormCreate(const QStringList& arguments);
    void Initialiser();
    void afficherParametres(const Parametres& lus);
    void afficherInvite(const ResultatDemarrage& resultat);
    void moisSaisi();
    void choisirBase();
    void peindreMois(QPrinter& imprimante);
    void proteger(const std::function<void()>& gestionnaire);

    std::unique_ptr<Ui::TFMain> ui;
    ServicesFenetre m_services;
    SessionAnniversaires m_session;
    qint32 Tentative = 0;
    qint32 DelaiAttente = 0;
    QSize m_tailleDessinee;
    QScrollArea* m_zone = nullptr;
    bool m_placee = false;
};

} // namespace calendrino
