// The start-up baselines: the smallest Qt Widgets program that shows one
// empty window, and with --text the same window holding one edit box and
// one button with a Japanese caption (so it loads fonts and a style).
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <cstring>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QWidget window;
  window.resize(553, 353);
  if (argc > 1 && std::strcmp(argv[1], "--text") == 0) {
    auto* box = new QLineEdit(&window);
    box->setGeometry(43, 14, 492, 23);
    auto* button = new QPushButton(QStringLiteral("開く (&O)"), &window);
    button->setGeometry(305, 290, 72, 26);
  }
  window.show();
  return QApplication::exec();
}
