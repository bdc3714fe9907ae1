#include "ui/Unit1.h"

#include "ui_Unit1.h"

#include "core/Aujourdhui.h"
#include "core/Collecte.h"
#include "core/ColonnesAnniversaires.h"
#include "core/ExportCalendrier.h"
#include "core/MessageConnexion.h"
#include "core/NomsDesMois.h"
#include "core/PagesCalendrier.h"
#include "core/SautsDeLigne.h"
#include "db/ListeDossiers.h"
#include "settings/EntierStrict.h"
#include "settings/Registre.h"
#include "ui/APropos.h"
#include "ui/EntreeDossier.h"
#include "ui/Garde.h"
#include "ui/Images.h"
#include "ui/PlacementFenetre.h"
#include "ui/Polices.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"

#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

namespace calendrino {

namespace {

const QString kInvite = QStringLiteral("Sélectionnez ou saisissez ici votre base de données");
const QString kLimiteInvalide = QStringLiteral("Valeur pour sélection décédés invalide");

constexpr int kLimiteDecesMaximum = 1000;
constexpr Qt::Alignment kCentre = Qt::AlignCenter;
constexpr Qt::Alignment kGauche = Qt::AlignLeft | Qt::AlignVCenter;

// How the window lays out a list's column: width, cell and title alignments.
struct MiseEnPage
{
    int largeur;
    Qt::Alignment alignement;
    Qt::Alignment alignementTitre;
};

QList<ColonneGrille> colonnesGrille(const QList<ColonneAnniversaire>& colonnes,
                                    const QList<MiseEnPage>& miseEnPage)
{
    // One layout for each of the list's columns, in their order.
    Q_ASSERT(miseEnPage.size() == colonnes.size());
    QList<ColonneGrille> grille;
    for (qsizetype i = 0; i < colonnes.size(); ++i) {
        const MiseEnPage& m = miseEnPage.at(i);
        grille.append({colonnes.at(i).titre, colonnes.at(i).champ, m.largeur, m.alignement,
                       m.alignementTitre});
    }
    return grille;
}

QString texte(const std::string& utf8)
{
    return QString::fromStdString(utf8);
}

} // namespace

TFMain::TFMain(ServicesFenetre services, const QStringList& arguments, QWidget* parent)
    : QWidget(parent), ui(std::make_unique<Ui::TFMain>()), m_services(std::move(services))
{
    ui->setupUi(this);
    m_tailleDessinee = size();
    preparerDefilement();
    preparerApparence();
    preparerPageParametres();
    preparerOrdreTabulation();
    preparerAccessibilite();
    preparerGrilles();
    brancherGestionnaires();
    ui->ComboBoxMois->setFocus();
    FormCreate(arguments);
}

TFMain::~TFMain()
{
    // Destroying the window takes the focus from the month selector, whose
    // focus-out handler must not run on a window half destroyed.
    disconnect(ui->ComboBoxMois->lineEdit(), nullptr, this, nullptr);
}

void TFMain::preparerApparence()
{
    // A close box only: no minimise or maximise box.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::CustomizeWindowHint);
    QPalette fondBlanc = ui->Cejour->palette();
    fondBlanc.setColor(QPalette::Window, Qt::white);
    ui->Cejour->setPalette(fondBlanc);
    setFont(policeTahoma(false));
    ui->PageControl1->setFont(policeTahoma(true));
    for (QWidget* normal : std::initializer_list<QWidget*>{
             ui->LabelVersion, ui->CheckBoxOuvertureSession, ui->FileNameBase, ui->BoutonBase,
             ui->ComboBoxDossier, ui->GroupBox1, ui->BoutonAnnuler, ui->BoutonEnregistrer,
             ui->ParamNaissances, ui->ParamMariages})
        normal->setFont(policeTahoma(false));
    // Labels take the width of their text, whatever font stands in for Tahoma.
    for (QLabel* etiquette : {ui->Label1, ui->Label2, ui->Label3, ui->Label6, ui->Label7})
        etiquette->adjustSize();
    for (int mois = 1; mois <= 12; ++mois)
        ui->ComboBoxMois->addItem(nomDuMois(mois));
    // No month until the start-up opens the lists of one.
    ui->ComboBoxMois->setCurrentIndex(-1);
    ui->ComboBoxMois->setCompleter(nullptr);
}

// Everything the form holds stays where it was designed, on a page that
// scrolls when the window is made smaller than the design: a small screen,
// or a large scale.
void TFMain::preparerDefilement()
{
    auto* contenu = new QWidget;
    contenu->setObjectName(QStringLiteral("ContenuFenetre"));
    contenu->setFixedSize(m_tailleDessinee);
    for (QWidget* enfant : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        enfant->setParent(contenu);
    m_zone = new QScrollArea(this);
    m_zone->setObjectName(QStringLiteral("ZoneFenetre"));
    m_zone->setFrameShape(QFrame::NoFrame);
    m_zone->setFocusPolicy(Qt::NoFocus);
    m_zone->setWidget(contenu);
    auto* miseEnPage = new QVBoxLayout(this);
    miseEnPage->setObjectName(QStringLiteral("MiseEnPageFenetre"));
    miseEnPage->setContentsMargins(0, 0, 0, 0);
    miseEnPage->addWidget(m_zone);
}

void TFMain::preparerPageParametres()
{
    ui->ComboBoxDossier->setCompleter(nullptr);
    const QStringList selection{QStringLiteral("Seulement les vivants"),
                                QStringLiteral("Tous les individus")};
    ui->ParamNaissances->definirElements(selection);
    ui->ParamMariages->definirElements(selection);
    ui->ParamNaissances->setItemIndex(0);
    ui->ParamMariages->setItemIndex(0);
    ui->DecesDepuis->setRange(0, kLimiteDecesMaximum);
    ui->BoutonBase->setIcon(iconeConnecter());
    ui->BoutonBase->setIconSize(QSize(8, 14));
    ui->BoutonBase->setLayoutDirection(Qt::RightToLeft);
    ui->BoutonEnregistrer->setIcon(iconeEnregistrer());
    ui->BoutonEnregistrer->setIconSize(QSize(14, 14));
    ui->BoutonEnregistrer->setLayoutDirection(Qt::RightToLeft);
    ui->BoutonAnnuler->setIcon(iconeAnnuler());
    ui->BoutonAnnuler->setIconSize(QSize(14, 14));
}

// The Tab order, set here only: the month selector, the page tabs, the
// three grids from top to bottom, then the parameters page as it reads, from
// top to bottom and, on one line, from left to right. The radio groups take
// no focus of their own, and their buttons, made by preparerPageParametres,
// stand in the order in their place. A grid keeps Tab for its cells:
// Ctrl+Tab and Ctrl+Shift+Tab leave it.
void TFMain::preparerOrdreTabulation()
{
    QList<QWidget*> ordre{ui->ComboBoxMois,
                          ui->PageControl1,
                          ui->dbGridNaissances,
                          ui->dbGridMariages,
                          ui->dbGridDeces,
                          ui->CheckBoxOuvertureSession,
                          ui->FileNameBase->edition(),
                          ui->FileNameBase->bouton(),
                          ui->BoutonBase,
                          ui->ComboBoxDossier};
    for (GroupeRadio* groupe : {ui->ParamNaissances, ui->ParamMariages})
        for (QRadioButton* bouton : groupe->findChildren<QRadioButton*>())
            ordre << bouton;
    ordre << ui->DecesDepuis << ui->BoutonAnnuler << ui->BoutonEnregistrer;
    for (qsizetype i = 1; i < ordre.size(); ++i)
        QWidget::setTabOrder(ordre.at(i - 1), ordre.at(i));
}

// What a screen reader says of each control: the fields are named by their
// labels (and reached by them), the grids and the pages by what they hold.
void TFMain::preparerAccessibilite()
{
    ui->Label1->setBuddy(ui->ComboBoxMois);
    ui->Label2->setBuddy(ui->FileNameBase);
    ui->Label3->setBuddy(ui->ComboBoxDossier);
    ui->Label6->setBuddy(ui->DecesDepuis);
    ui->FileNameBase->edition()->setAccessibleName(ui->Label2->text());
    // The text fields of the two selectors, read with them.
    ui->ComboBoxMois->lineEdit()->setObjectName(QStringLiteral("EditionMois"));
    ui->ComboBoxMois->lineEdit()->setAccessibleName(QStringLiteral("Mois"));
    ui->ComboBoxDossier->lineEdit()->setObjectName(QStringLiteral("EditionDossier"));
    ui->ComboBoxDossier->lineEdit()->setAccessibleName(ui->Label3->text());
    ui->DecesDepuis->setAccessibleName(ui->Label6->text());
    ui->DecesDepuis->setAccessibleDescription(ui->Label7->text());
}

void TFMain::preparerGrilles()
{
    ui->dbGridNaissances->afficher(m_session.naissances(),
                                   colonnesGrille(colonnesNaissances(), {{20, kCentre, kCentre},
                                                                         {115, kGauche, kGauche},
                                                                         {125, kGauche, kGauche},
                                                                         {63, kCentre, kCentre},
                                                                         {34, kCentre, kCentre}}));
    ui->dbGridMariages->afficher(m_session.mariages(),
                                 colonnesGrille(colonnesMariages(), {{20, kCentre, kCentre},
                                                                     {144, kGauche, kGauche},
                                                                     {144, kGauche, kGauche},
                                                                     {50, kCentre, kCentre}}));
    ui->dbGridDeces->afficher(m_session.deces(),
                              colonnesGrille(colonnesDeces(), {{20, kCentre, kCentre},
                                                               {125, kGauche, kGauche},
                                                               {125, kGauche, kGauche},
                                                               {46, kCentre, kCentre},
                                                               {42, kCentre, kGauche}}));
}

void TFMain::brancherGestionnaires()
{
    connect(ui->BoutonAnnuler, &QPushButton::clicked, this, &TFMain::BoutonAnnulerClick);
    connect(ui->BoutonBase, &QPushButton::clicked, this, &TFMain::BoutonBaseClick);
    connect(ui->BoutonEnregistrer, &QPushButton::clicked, this, &TFMain::BoutonEnregistrerClick);
    connect(ui->ComboBoxMois, &QComboBox::currentIndexChanged, this, &TFMain::ComboBoxMoisChange);
    connect(ui->ComboBoxMois->lineEdit(), &QLineEdit::editingFinished, this, &TFMain::moisSaisi);
    connect(ui->dbGridNaissances, &GrilleAnniversaires::doubleClic, this,
            &TFMain::dbGridNaissancesDblClick);
    connect(ui->dbGridMariages, &GrilleAnniversaires::doubleClic, this,
            &TFMain::dbGridMariagesDblClick);
    connect(ui->dbGridDeces, &GrilleAnniversaires::doubleClic, this, &TFMain::dbGridDecesDblClick);
    connect(ui->FileNameBase, &ChampFichier::parcourirDemande, this, &TFMain::choisirBase);
    auto* impression = new QShortcut(QKeySequence::Print, this);
    impression->setObjectName(QStringLiteral("RaccourciImpression"));
    connect(impression, &QShortcut::activated, this, &TFMain::imprimer);
}

void TFMain::proteger(const std::function<void()>& gestionnaire)
{
    // A stop cancels the statement under way: its failure is no news to
    // report, the program is ending.
    executerGarde(
        [this](const QString& texte) {
            if (!m_services.arret())
                m_services.erreur(this, texte);
        },
        gestionnaire);
}

void TFMain::FormCreate(const QStringList& arguments)
{
    Tentative = 1;
    DelaiAttente = delaiAttenteDepuis(arguments);
    proteger([this] { Initialiser(); });
}

void TFMain::showEvent(QShowEvent* evenement)
{
    if (!m_placee && !parentWidget()) {
        m_placee = true;
        if (const QScreen* ecran = screen()) {
            const QMargins marges = windowHandle() ? windowHandle()->frameMargins() : QMargins();
            const Placement place =
                placerFenetre(ecran->availableGeometry(), m_tailleDessinee, marges,
                              style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this),
                              m_zone->verticalScrollBar()->sizeHint().width());
            // The client area's own place: where the window manager puts the
            // frame around it is its business.
            setGeometry(place.client);
            // Cut by rounding at a fractional scale, the window would be a
            // pixel narrower than its content and scroll sideways for the
            // blank margin right of the pages.
            m_zone->setHorizontalScrollBarPolicy(place.client.width() >= m_tailleDessinee.width()
                                                     ? Qt::ScrollBarAlwaysOff
                                                     : Qt::ScrollBarAsNeeded);
        }
    }
    QWidget::showEvent(evenement);
}

void TFMain::afficherInvite(const ResultatDemarrage& resultat)
{
    ui->FileNameBase->setText(kInvite);
    ui->FileNameBase->edition()->setToolTip(raisonsEchecDemarrage(resultat));
    ui->PageControl1->setCurrentWidget(ui->TabSheetParametres);
}

void TFMain::afficherParametres(const Parametres& lus)
{
    ui->FileNameBase->setText(texte(lus.NomBase));
    ui->ParamNaissances->setItemIndex(lus.NaissanceTous);
    ui->ParamMariages->setItemIndex(lus.MariagesTous);
    ui->DecesDepuis->setValue(lus.DecesDepuis);
}

void TFMain::Initialiser()
{
    const QDate aujourdhui = m_services.maintenant().date();
    ui->Cejour->setText(ligneAujourdhui(aujourdhui));
    ui->Cejour->adjustSize();
    ui->LabelVersion->setText(sautsDeLigneAffichables(texteAPropos()));
    // Full width, growing downwards with its text.
    ui->LabelVersion->resize(ui->LabelVersion->width(),
                             ui->LabelVersion->heightForWidth(ui->LabelVersion->width()));
    ui->CheckBoxOuvertureSession->setChecked(m_services.ouvertureSession().existe());

    DemandeDemarrage demande;
    demande.aujourdhui = aujourdhui;
    demande.mois = aujourdhui.month();
    // The attempt counter: retries with waits while it has not passed the
    // attempts the wait allows (the start at log-on), one attempt after.
    const qint32 tentativesAvecAttente = DelaiAttente / 5;
    demande.delaiAttente = Tentative <= tentativesAvecAttente ? DelaiAttente : 0;
    demande.repli = PolitiqueRepli::Enregistre;
    ui->FileNameBase->edition()->setToolTip(QString());
    const std::unique_ptr<Registre> registre = m_services.registre();
    const ResultatDemarrage resultat = m_session.demarrer(demande, *registre, m_services.attendre);
    const bool boucleReussie = resultat.tentatives > 0 && resultat.echecs.isEmpty() &&
                               resultat.issue != ResultatDemarrage::Issue::Interrompue;
    Tentative = boucleReussie ? tentativesAvecAttente + 1 : Tentative + resultat.tentatives;
    // What was loaded goes into the page whatever came after.
    if (resultat.lus)
        afficherParametres(*resultat.lus);
    if (resultat.repli)
        ui->FileNameBase->setText(QString::fromStdString(resultat.repli->chemin));
    switch (resultat.issue) {
    case ResultatDemarrage::Issue::Interrompue:
        // The program is about to end: nothing more to show.
        return;
    case ResultatDemarrage::Issue::ReglagesEnEchec:
        // The standard report, as for any failure that has no answer here.
        throw std::runtime_error(resultat.erreurReglages.toStdString());
    case ResultatDemarrage::Issue::BaseFermee:
        afficherInvite(resultat);
        return;
    case ResultatDemarrage::Issue::Ouverte:
    case ResultatDemarrage::Issue::ListesFermees:
        break;
    }
    {
        const QSignalBlocker silence(ui->ComboBoxMois);
        ui->ComboBoxMois->setCurrentIndex(aujourdhui.month() - 1);
    }
    if (resultat.issue == ResultatDemarrage::Issue::ListesFermees) {
        afficherInvite(resultat);
        return;
    }
    m_session.positionner(aujourdhui.day());
    ui->PageControl1->setCurrentWidget(ui->TabSheetAnniversaires);

    ui->ComboBoxDossier->clear();
    ui->ComboBoxDossier->addItem(entreeDossier(resultat.cleDossier, resultat.nomDossier));
    ui->ComboBoxDossier->setCurrentIndex(0);
}

void TFMain::ComboBoxMoisChange()
{
    proteger([this] { m_session.changerMois(ui->ComboBoxMois->currentIndex() + 1); });
}

// A typed text takes effect on Return or when the selector loses the focus:
// a month's name or number selects that month as choosing it from the list
// does; any other text gives way to the month shown before, and the lists
// stay as they were.
void TFMain::moisSaisi()
{
    QComboBox* mois = ui->ComboBoxMois;
    const std::optional<int> lu = moisDepuisTexte(mois->currentText());
    if (lu)
        mois->setCurrentIndex(*lu - 1);
    // The item's own text, also after "aout" typed for the month shown.
    const QSignalBlocker silence(mois);
    mois->setEditText(mois->itemText(mois->currentIndex()));
}

void TFMain::choisirBase()
{
    proteger([this] {
        const QString chemin = m_services.choisirBase(this, ui->FileNameBase->text());
        if (!chemin.isEmpty())
            ui->FileNameBase->setText(chemin);
    });
}

void TFMain::imprimer()
{
    proteger([this] {
        if (ui->ComboBoxMois->currentIndex() < 0 || !m_session.naissances().estOuverte()) {
            m_services.message(this, QStringLiteral("Aucun mois à imprimer : la base n'est pas "
                                                    "ouverte."));
            return;
        }
        QPrinter imprimante(QPrinter::HighResolution);
        imprimante.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                             QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
        // The print job's name, and the preview's title after Qt's own.
        imprimante.setDocName(QStringLiteral("Calendrino, %1 %2")
                                  .arg(ui->ComboBoxMois->itemText(ui->ComboBoxMois->currentIndex()))
                                  .arg(m_services.maintenant().date().year()));
        QPrintPreviewDialog apercu(&imprimante, this);
        apercu.setObjectName(QStringLiteral("ApercuImpression"));
        connect(&apercu, &QPrintPreviewDialog::paintRequested, this,
                [this](QPrinter* pages) { proteger([this, pages] { peindreMois(*pages); }); });
        m_services.montrerModal(apercu);
    });
}

void TFMain::peindreMois(QPrinter& imprimante)
{
    // Reading the lists moves their current rows, which the grids show:
    // each is put back where it was.
    struct RangsRemis
    {
        std::array<ListeAnniversaires*, 3> listes;
        std::array<int, 3> rangs{listes[0]->indexCourant(), listes[1]->indexCourant(),
                                 listes[2]->indexCourant()};
        ~RangsRemis()
        {
            for (std::size_t i = 0; i < listes.size(); ++i)
                listes[i]->definirIndexCourant(rangs[i]);
        }
    } remis{{&m_session.naissances(), &m_session.mariages(), &m_session.deces()}};

    PagesCalendrier pages(imprimante);
    ExportCalendrier calendrier(m_services.maintenant().date().year(), pages);
    Collecte(m_session, false).mois(ui->ComboBoxMois->currentIndex() + 1, calendrier);
    pages.terminer();
}

void TFMain::BoutonAnnulerClick()
{
    proteger([this] { Initialiser(); });
}

void TFMain::BoutonBaseClick()
{
    proteger([this] {
        Connexion& connexion = m_session.connexion();
        connexion.deconnecter();
        connexion.definirNomBase(ui->FileNameBase->text());
        try {
            connexion.connecter();
        } catch (const std::exception&) {
            m_services.message(this, messageConnexionImpossible());
            return;
        }
        QStringList entrees;
        for (const Dossier& dossier : listerDossiers(connexion))
            entrees << entreeDossier(dossier.cle, dossier.nom);
        // The items go, and with them the text, also a typed one that no item
        // holds.
        ui->ComboBoxDossier->clear();
        ui->ComboBoxDossier->clearEditText();
        ui->ComboBoxDossier->addItems(entrees);
        if (!entrees.isEmpty())
            ui->ComboBoxDossier->setCurrentIndex(0);
    });
}

void TFMain::BoutonEnregistrerClick()
{
    proteger([this] {
        const std::optional<std::int32_t> limite =
            entierStrict(ui->DecesDepuis->text().toStdString());
        if (!limite || *limite < 0) {
            m_services.message(this, kLimiteInvalide);
            return;
        }
        const DossierLu dossier = lireEntreeDossier(ui->ComboBoxDossier->currentText());
        const std::unique_ptr<Registre> registre = m_services.registre();
        Parametres aEnregistrer;
        // The prompt stands where a database did not open: the stored path
        // stays, to be tried again.
        aEnregistrer.NomBase = ui->FileNameBase->text() == kInvite
                                   ? ParametresRegistre(*registre).LireParametres().NomBase
                                   : ui->FileNameBase->text().toStdString();
        aEnregistrer.NumDossier = dossier.cle.toStdString();
        aEnregistrer.NomDossier = dossier.nom.toStdString();
        aEnregistrer.NaissanceTous = ui->ParamNaissances->itemIndex();
        aEnregistrer.MariagesTous = ui->ParamMariages->itemIndex();
        aEnregistrer.DecesDepuis = ui->DecesDepuis->value();
        ParametresRegistre(*registre).EnregistrerParametres(aEnregistrer);
        // After the settings: an entry that cannot be written is reported
        // with the settings already stored and the page as the user left it,
        // ready for another try.
        const LancementOuvertureSession lancement = m_services.ouvertureSession();
        if (ui->CheckBoxOuvertureSession->isChecked())
            lancement.creer();
        else
            lancement.supprimer();
        Initialiser();
    });
}

void TFMain::dbGridNaissancesDblClick()
{
    proteger([this] {
        const ListeAnniversaires& naissances = m_session.naissances();
        if (naissances.estOuverte() && naissances.estVide())
            return;
        ouvrirDetailNaissance(this, naissances.ligneCourante(), m_services.montrerModal);
    });
}

void TFMain::dbGridDecesDblClick()
{
    proteger([this] {
        const ListeAnniversaires& deces = m_session.deces();
        if (deces.estOuverte() && deces.estVide())
            return;
        ouvrirDetailDeces(this, deces.ligneCourante(), m_services.montrerModal);
    });
}

void TFMain::dbGridMariagesDblClick()
{
    proteger([this] {
        const ListeAnniversaires& mariages = m_session.mariages();
        if (mariages.estOuverte() && mariages.estVide())
            return;
        ouvrirDetailMariage(
            this, mariages.ligneCourante(),
            [this](qint32 mari, qint32 femme) { return m_session.enfants().executer(mari, femme); },
            m_services.montrerModal);
    });
}

} // namespace calendrino
