#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Calendrino"));
    QWidget fenetre;
    fenetre.setWindowTitle(QStringLiteral("Calendrino"));
    fenetre.show();
    return QApplication::exec();
}
