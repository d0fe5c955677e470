// The floor of the start-up bench: the least a Qt Widgets program does to show a right-to-left
// table of Persian text the way Durvan shows its invoice (Fusion, Vazir 10 from a font file,
// maximised, offscreen). It ends once the table has been painted and logs that moment as Durvan
// does, since the time the variable DURVAN_STARTUP_TRACE names (nanoseconds since the epoch).
// Built by bench/startup_bench.sh itself with the compiler and Qt's pkg-config, so it links Qt
// Widgets and nothing else.
//   startup_bare <Vazir font file>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QFontDatabase>
#include <QHeaderView>
#include <QMainWindow>
#include <QStyleFactory>
#include <QTableWidget>

namespace
{
double millisecondsSinceExec()
{
    const char *stamp = std::getenv("DURVAN_STARTUP_TRACE");
    const long long origin = stamp ? std::atoll(stamp) : 0;
    const auto now =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    return static_cast<double>(now - origin) / 1e6;
}

// The quit is queued behind the table's first paint, as Durvan's is behind its grid's.
class FirstPaintQuit final : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_seen)
        {
            m_seen = true;
            QMetaObject::invokeMethod(
                qApp,
                [] {
                    std::fprintf(stderr, "startup %7.1f ms  invoice painted\n", millisecondsSinceExec());
                    QCoreApplication::quit();
                },
                Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_seen = false;
};
} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setLayoutDirection(Qt::RightToLeft);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    if (argc > 1)
        QFontDatabase::addApplicationFont(QString::fromLocal8Bit(argv[1]));
    QApplication::setFont(QFont(QStringLiteral("Vazir"), 10));

    const QStringList words = {QStringLiteral("پیچ"), QStringLiteral("مهره"), QStringLiteral("کابل"),
                               QStringLiteral("لامپ"), QStringLiteral("رنگ")};
    QMainWindow window;
    auto *table = new QTableWidget(20, 8, &window);
    table->setLayoutDirection(Qt::RightToLeft);
    for (int column = 0; column < table->columnCount(); ++column)
        table->setHorizontalHeaderItem(column, new QTableWidgetItem(words.at(column % words.size())));
    for (int row = 0; row < table->rowCount(); ++row)
    {
        for (int column = 0; column < table->columnCount(); ++column)
        {
            table->setItem(row, column,
                           new QTableWidgetItem(words.at((row + column) % words.size()) + QLatin1Char(' ')
                                                + QString::number(row * 100 + column)));
        }
    }
    window.setCentralWidget(table);
    FirstPaintQuit quit;
    table->viewport()->installEventFilter(&quit);
    window.showMaximized();
    return QApplication::exec();
}
