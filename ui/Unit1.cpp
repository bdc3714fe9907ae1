#include "ui/Unit1.h"

#include "ui_Unit1.h"

#include "core/Aujourdhui.h"
#include "core/ConnexionDemarrage.h"
#include "core/MessageConnexion.h"
#include "core/NomsDesMois.h"
#include "core/SautsDeLigne.h"
#include "db/EntreeDossier.h"
#include "db/ListeDossiers.h"
#include "db/RequetesAnniversaires.h"
#include "settings/EntierStrict.h"
#include "settings/ParametresRegistre.h"
#include "settings/Registre.h"
#include "ui/APropos.h"
#include "ui/Garde.h"
#include "ui/Images.h"
#include "ui/Polices.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>

namespace calendrino {

namespace {

const QString kInvite = QStringLiteral("Sélectionnez ou saisissez ici votre base de données");
const QString kLimiteInvalide = QStringLiteral("Valeur pour sélection décédés invalide");

constexpr int kLimiteDecesMaximum = 1000;
constexpr Qt::Alignment kCentre = Qt::AlignCenter;
constexpr Qt::Alignment kGauche = Qt::AlignLeft | Qt::AlignVCenter;

QList<ColonneGrille> colonnesNaissances()
{
    return {
        {QStringLiteral("J"), QStringLiteral("JOUR"), 20, kCentre, kCentre},
        {QStringLiteral("Nom"), QStringLiteral("NOM"), 115, kGauche, kGauche},
        {QStringLiteral("Prénom"), QStringLiteral("PRENOM"), 125, kGauche, kGauche},
        {QStringLiteral("Naissance"), QStringLiteral("ANNEE"), 63, kCentre, kCentre},
        {QStringLiteral("Age"), QStringLiteral("AGE"), 34, kCentre, kCentre},
    };
}

QList<ColonneGrille> colonnesMariages()
{
    return {
        {QStringLiteral("J"), QStringLiteral("JOUR"), 20, kGauche, kCentre},
        {QStringLiteral("Mari"), QStringLiteral("MARI"), 144, kGauche, kGauche},
        {QStringLiteral("Femme"), QStringLiteral("FEMME"), 144, kGauche, kGauche},
        {QStringLiteral("Mariage"), QStringLiteral("ANNEE"), 50, kCentre, kCentre},
    };
}

QList<ColonneGrille> colonnesDeces()
{
    return {
        {QStringLiteral("J"), QStringLiteral("JOUR"), 20, kCentre, kCentre},
        {QStringLiteral("Nom"), QStringLiteral("NOM"), 125, kGauche, kGauche},
        {QStringLiteral("Prénom"), QStringLiteral("PRENOM"), 125, kGauche, kGauche},
        {QStringLiteral("Décès"), QStringLiteral("ANNEE"), 46, kCentre, kCentre},
        {QStringLiteral("Agé(e)"), QStringLiteral("AGE"), 42, kCentre, kGauche},
    };
}

QString texte(const std::string& utf8)
{
    return QString::fromStdString(utf8);
}

} // namespace

TFMain::TFMain(ServicesFenetre services, const QStringList& arguments, QWidget* parent)
    : QWidget(parent), SQLQueryDeces(IBConnection1), SQLQueryMariages(IBConnection1),
      SQLQueryNaissances(IBConnection1), SQLQueryEnfants(IBConnection1),
      ui(std::make_unique<Ui::TFMain>()),
      m_services(std::move(services)), m_listes{SQLQueryNaissances, SQLQueryMariages, SQLQueryDeces}
{
    ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    QPalette fondBlanc = ui->Cejour->palette();
    fondBlanc.setColor(QPalette::Window, Qt::white);
    ui->Cejour->setPalette(fondBlanc);
    ui->PageControl1->setFont(policeTahoma(true));
    for (QWidget* normal : std::initializer_list<QWidget*>{
             ui->LabelVersion, ui->FileNameBase, ui->BoutonBase, ui->ComboBoxDossier, ui->GroupBox1,
             ui->BoutonAnnuler, ui->BoutonEnregistrer, ui->ParamNaissances, ui->ParamMariages})
        normal->setFont(policeTahoma(false));
    // Labels take the width of their text, whatever font stands in for Tahoma.
    for (QLabel* etiquette : {ui->Label1, ui->Label2, ui->Label3, ui->Label6, ui->Label7})
        etiquette->adjustSize();
    for (int mois = 1; mois <= 12; ++mois)
        ui->ComboBoxMois->addItem(nomDuMois(mois));
    ui->ComboBoxMois->setCompleter(nullptr);
    ui->ComboBoxDossier->setCompleter(nullptr);
    const QStringList selection{QStringLiteral("Seulement les vivants"),
                                QStringLiteral("Tous les individus")};
    ui->ParamNaissances->definirElements(selection);
    ui->ParamMariages->definirElements(selection);
    ui->ParamNaissances->setItemIndex(0);
    ui->ParamMariages->setItemIndex(0);
    // The radio groups take no focus of their own: their buttons, made just
    // now, stand in the page's tab order in their place.
    QList<QWidget*> ordre{ui->FileNameBase, ui->BoutonBase};
    for (GroupeRadio* groupe : {ui->ParamMariages, ui->ParamNaissances})
        for (QRadioButton* bouton : groupe->findChildren<QRadioButton*>())
            ordre << bouton;
    ordre << ui->ComboBoxDossier << ui->DecesDepuis << ui->BoutonEnregistrer << ui->BoutonAnnuler;
    for (qsizetype i = 1; i < ordre.size(); ++i)
        QWidget::setTabOrder(ordre.at(i - 1), ordre.at(i));
    ui->DecesDepuis->setRange(0, kLimiteDecesMaximum);
    ui->BoutonBase->setIcon(iconeConnecter());
    ui->BoutonBase->setIconSize(QSize(8, 14));
    ui->BoutonBase->setLayoutDirection(Qt::RightToLeft);
    ui->BoutonEnregistrer->setIcon(iconeEnregistrer());
    ui->BoutonEnregistrer->setIconSize(QSize(14, 14));
    ui->BoutonEnregistrer->setLayoutDirection(Qt::RightToLeft);
    ui->BoutonAnnuler->setIcon(iconeAnnuler());
    ui->BoutonAnnuler->setIconSize(QSize(14, 14));
    ui->dbGridNaissances->afficher(SQLQueryNaissances, colonnesNaissances());
    ui->dbGridMariages->afficher(SQLQueryMariages, colonnesMariages());
    ui->dbGridDeces->afficher(SQLQueryDeces, colonnesDeces());
    ui->ComboBoxMois->setFocus();

    connect(ui->BoutonAnnuler, &QPushButton::clicked, this, &TFMain::BoutonAnnulerClick);
    connect(ui->BoutonBase, &QPushButton::clicked, this, &TFMain::BoutonBaseClick);
    connect(ui->BoutonEnregistrer, &QPushButton::clicked, this, &TFMain::BoutonEnregistrerClick);
    connect(ui->ComboBoxMois, &QComboBox::currentIndexChanged, this, &TFMain::ComboBoxMoisChange);
    connect(ui->ComboBoxMois->lineEdit(), &QLineEdit::textEdited, this, &TFMain::moisSaisi);
    connect(ui->dbGridNaissances, &GrilleAnniversaires::doubleClic, this,
            &TFMain::dbGridNaissancesDblClick);
    connect(ui->dbGridMariages, &GrilleAnniversaires::doubleClic, this,
            &TFMain::dbGridMariagesDblClick);
    connect(ui->dbGridDeces, &GrilleAnniversaires::doubleClic, this, &TFMain::dbGridDecesDblClick);
    connect(ui->FileNameBase, &ChampFichier::parcourirDemande, this, [this] {
        proteger([this] {
            const QString chemin = m_services.choisirBase(this, ui->FileNameBase->text());
            if (!chemin.isEmpty())
                ui->FileNameBase->setText(chemin);
        });
    });

    FormCreate(arguments);
}

TFMain::~TFMain()
{
    try {
        IBConnection1.deconnecter();
    } catch (const std::exception&) {
        // The window is going away: there is nobody left to tell.
    }
    // The grids show the lists, which are members and so die before the
    // child widgets: the grids go first.
    delete ui->dbGridNaissances;
    delete ui->dbGridMariages;
    delete ui->dbGridDeces;
}

void TFMain::proteger(const std::function<void()>& gestionnaire)
{
    executerGarde([this](const QString& texte) { m_services.erreur(this, texte); }, gestionnaire);
}

void TFMain::FormCreate(const QStringList& arguments)
{
    Tentative = 1;
    DelaiAttente = delaiAttenteDepuis(arguments);
    proteger([this] { Initialiser(); });
}

void TFMain::showEvent(QShowEvent* evenement)
{
    if (!m_centree && !parentWidget()) {
        m_centree = true;
        if (const QScreen* ecran = screen()) {
            QRect cadre = frameGeometry();
            cadre.moveCenter(ecran->availableGeometry().center());
            move(cadre.topLeft());
        }
    }
    QWidget::showEvent(evenement);
}

void TFMain::afficherInvite()
{
    ui->FileNameBase->setText(kInvite);
    ui->PageControl1->setCurrentWidget(ui->TabSheetParametres);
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

    fermerListes(m_listes);
    IBConnection1.deconnecter();

    const std::unique_ptr<Registre> registre = m_services.registre();
    const ParametresRegistre parametres(*registre);
    const Parametres lus = parametres.ChargerParametres();
    ui->FileNameBase->setText(texte(lus.NomBase));
    QString cleDossier = texte(lus.NumDossier);
    const QString nomDossier = texte(lus.NomDossier);
    ui->ParamNaissances->setItemIndex(lus.NaissanceTous);
    ui->ParamMariages->setItemIndex(lus.MariagesTous);
    ui->DecesDepuis->setValue(lus.DecesDepuis);
    const qint32 limiteDeces = lus.DecesDepuis;

    const bool connectee = connecterAuDemarrage(IBConnection1, parametres, ui->FileNameBase->text(),
                                                DelaiAttente, Tentative, m_services.attendre,
                                                [&](const QString& chemin, const QString& cle) {
                                                    ui->FileNameBase->setText(chemin);
                                                    cleDossier = cle;
                                                });
    if (!connectee) {
        afficherInvite();
        return;
    }

    const qint32 dossier = numeroDossier(cleDossier);
    IBConnection1.demarrerTransaction();
    {
        const QSignalBlocker silence(ui->ComboBoxMois);
        ui->ComboBoxMois->setCurrentIndex(aujourdhui.month() - 1);
    }
    const Selections selections{ui->ParamNaissances->itemIndex(), ui->ParamMariages->itemIndex(),
                                anneeSeuilDeces(aujourdhui.year(), limiteDeces)};
    preparerListes(m_listes, selections, aujourdhui.month(), dossier);
    try {
        ouvrirListes(m_listes);
    } catch (const std::exception&) {
        afficherInvite();
        return;
    }
    positionnerListes(m_listes, aujourdhui.day());
    ui->PageControl1->setCurrentWidget(ui->TabSheetAnniversaires);

    ui->ComboBoxDossier->clear();
    ui->ComboBoxDossier->addItem(entreeDossier(cleDossier, nomDossier));
    ui->ComboBoxDossier->setCurrentIndex(0);
}

void TFMain::ComboBoxMoisChange()
{
    proteger([this] { changerMois(m_listes, ui->ComboBoxMois->currentIndex() + 1); });
}

// A typed text selects no month, whatever it reads: the selector then
// reports item -1 and the lists run for month 0, until an item is chosen
// again (the one chosen before included).
void TFMain::moisSaisi()
{
    QComboBox* mois = ui->ComboBoxMois;
    if (mois->currentIndex() >= 0) {
        const QSignalBlocker silence(mois);
        const QString texte = mois->lineEdit()->text();
        const int curseur = mois->lineEdit()->cursorPosition();
        mois->setCurrentIndex(-1);
        mois->setEditText(texte);
        mois->lineEdit()->setCursorPosition(curseur);
    }
    ComboBoxMoisChange();
}

void TFMain::BoutonAnnulerClick()
{
    proteger([this] { Initialiser(); });
}

void TFMain::BoutonBaseClick()
{
    proteger([this] {
        IBConnection1.deconnecter();
        IBConnection1.definirNomBase(ui->FileNameBase->text());
        try {
            IBConnection1.connecter();
        } catch (const std::exception&) {
            m_services.message(this, messageConnexionImpossible());
            return;
        }
        const QStringList entrees = listerDossiers(IBConnection1);
        ui->ComboBoxDossier->clear();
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
        Parametres aEnregistrer;
        aEnregistrer.NomBase = ui->FileNameBase->text().toStdString();
        aEnregistrer.NumDossier = dossier.cle.toStdString();
        aEnregistrer.NomDossier = dossier.nom.toStdString();
        aEnregistrer.NaissanceTous = ui->ParamNaissances->itemIndex();
        aEnregistrer.MariagesTous = ui->ParamMariages->itemIndex();
        aEnregistrer.DecesDepuis = ui->DecesDepuis->value();
        const std::unique_ptr<Registre> registre = m_services.registre();
        ParametresRegistre(*registre).EnregistrerParametres(aEnregistrer);
        Initialiser();
    });
}

void TFMain::dbGridNaissancesDblClick()
{
    proteger([this] {
        if (SQLQueryNaissances.estOuverte() && SQLQueryNaissances.estVide())
            return;
        ouvrirDetailNaissance(this, SQLQueryNaissances.ligneCourante(), m_services.montrerModal);
    });
}

void TFMain::dbGridDecesDblClick()
{
    proteger([this] {
        if (SQLQueryDeces.estOuverte() && SQLQueryDeces.estVide())
            return;
        ouvrirDetailDeces(this, SQLQueryDeces.ligneCourante(), m_services.montrerModal);
    });
}

void TFMain::dbGridMariagesDblClick()
{
    proteger([this] {
        if (SQLQueryMariages.estOuverte() && SQLQueryMariages.estVide())
            return;
        ouvrirDetailMariage(
            this, SQLQueryMariages.ligneCourante(),
            [this](qint32 mari, qint32 femme) { return SQLQueryEnfants.executer(mari, femme); },
            m_services.montrerModal);
    });
}

} // namespace calendrino
