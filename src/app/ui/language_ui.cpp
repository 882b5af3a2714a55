#include "app/ui/language_ui.h"

#include "app/messages.h"
#include "app/ui/radio_group.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

#include <algorithm>

namespace {

// The order in which the program creates its windows.
const char *const kCreationOrder[] = {"Form1",
                                      "form_about",
                                      "form_settings",
                                      "form_progress",
                                      "form_error",
                                      "form_dio",
                                      "form_pin",
                                      "form_export",
                                      "form_confirm",
                                      "form_graph_export",
                                      "form_cursor",
                                      "form_ip_sensors",
                                      "form_values",
                                      "form_qs",
                                      "form_debug",
                                      "Form_seq_count",
                                      "form_seq_error",
                                      "form_id_input",
                                      "form_seq_edit",
                                      "form_seq_confirm",
                                      "form_file_select",
                                      "form_seq_message",
                                      "form_qr",
                                      "form_bc_debug",
                                      "form_seq_pin"};

int creationRank(const QString &name)
{
    int i = 0;
    for (const char *n : kCreationOrder) {
        if (name == QLatin1String(n))
            return i;
        ++i;
    }
    return i;
}

// Qt's own helper widgets carry names too; they are no components of ours.
bool isOwnName(const QString &name)
{
    return !name.isEmpty() && !name.startsWith(QLatin1String("qt_"));
}

bool isOwnComponent(QObject *o)
{
    // The scroll buttons of a tab bar are named without the "qt_" prefix.
    return isOwnName(o->objectName()) && !qobject_cast<QTabBar *>(o->parent());
}

// The window a component belongs to: dialogs are children of the main
// window, but their controls are theirs; menus belong to the window of
// their menu bar.
QWidget *ownerWindow(QObject *o)
{
    for (QObject *p = o; p; p = p->parent()) {
        auto *w = qobject_cast<QWidget *>(p);
        if (w && w->isWindow() && !qobject_cast<QMenu *>(w))
            return w;
    }
    return nullptr;
}

// Pictures are labels in Qt; a caption would replace the picture.
bool isPicture(QObject *o)
{
    auto *l = qobject_cast<QLabel *>(o);
    if (!l)
        return false;
    const QString name = l->objectName();
    return !l->pixmap().isNull() || name.startsWith(QLatin1String("Image")) ||
           name.startsWith(QLatin1String("img_"));
}

bool isLabel(QObject *o)
{
    return qobject_cast<QLabel *>(o) && !isPicture(o);
}

QTabWidget *tabOwner(QObject *o)
{
    auto *w = qobject_cast<QWidget *>(o);
    if (!w || !qobject_cast<QStackedWidget *>(w->parent()))
        return nullptr;
    auto *tw = qobject_cast<QTabWidget *>(w->parent()->parent());
    return (tw && tw->indexOf(w) >= 0) ? tw : nullptr;
}

bool isMenuItem(QObject *o)
{
    if (auto *a = qobject_cast<QAction *>(o))
        return !a->isSeparator();
    // A menu is an item of the menu bar or of another menu; a popup menu of
    // its own is none.
    if (auto *m = qobject_cast<QMenu *>(o)) {
        for (QObject *holder : m->menuAction()->associatedObjects())
            if (qobject_cast<QMenuBar *>(holder) || qobject_cast<QMenu *>(holder))
                return true;
    }
    return false;
}

bool isButton(QObject *o)
{
    return qobject_cast<QPushButton *>(o) || qobject_cast<QToolButton *>(o);
}

bool isGroupBox(QObject *o)
{
    return qobject_cast<QGroupBox *>(o) && !qobject_cast<RadioGroup *>(o);
}

// The caption of a component, or a null string when it has none.
QString captionOf(QObject *o)
{
    if (auto *l = qobject_cast<QLabel *>(o))
        return l->text();
    if (auto *b = qobject_cast<QAbstractButton *>(o))
        return b->text();
    if (auto *g = qobject_cast<QGroupBox *>(o))
        return g->title();
    if (auto *a = qobject_cast<QAction *>(o))
        return a->text();
    if (auto *m = qobject_cast<QMenu *>(o))
        return m->title();
    if (QTabWidget *tw = tabOwner(o))
        return tw->tabText(tw->indexOf(static_cast<QWidget *>(o)));
    return QString();
}

// Every component below o in the order of creation. A stacked widget
// raises the page it shows, which moves it among its siblings; its pages are
// listed in their own order instead.
void collectComponents(QObject *o, QList<QObject *> *out)
{
    QList<QObject *> kids = o->children();
    if (auto *stack = qobject_cast<QStackedWidget *>(o)) {
        std::stable_sort(kids.begin(), kids.end(), [stack](QObject *a, QObject *b) {
            auto index = [stack](QObject *x) {
                auto *w = qobject_cast<QWidget *>(x);
                return w ? stack->indexOf(w) : -1;
            };
            return index(a) < index(b);
        });
    }
    for (QObject *k : kids) {
        out->append(k);
        collectComponents(k, out);
    }
}

} // namespace

QList<QWidget *> applicationWindows()
{
    QList<QWidget *> windows;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (isOwnName(w->objectName()) && !qobject_cast<QMenu *>(w))
            windows << w;
    std::stable_sort(windows.begin(), windows.end(), [](QWidget *a, QWidget *b) {
        const int ra = creationRank(a->objectName()), rb = creationRank(b->objectName());
        return ra != rb ? ra < rb : a->objectName() < b->objectName();
    });
    return windows;
}

bool isProgramWindowName(const QString &name)
{
    return creationRank(name) < static_cast<int>(std::size(kCreationOrder));
}

namespace {

// Every component of the window by name, the first of a name in the order
// of creation, depth first. A component belongs to the nearest window above
// it (dialogs are children of the main window, but their controls are
// theirs; menus belong to the window of their menu bar).
void indexComponents(QObject *o, QHash<QString, QObject *> *index)
{
    for (QObject *k : o->children()) {
        auto *w = qobject_cast<QWidget *>(k);
        if (w && w->isWindow() && !qobject_cast<QMenu *>(w))
            continue;
        const QString name = k->objectName();
        if (!name.isEmpty() && !index->contains(name))
            index->insert(name, k);
        indexComponents(k, index);
    }
}

} // namespace

QWidget *WidgetLanguageTarget::window(const QString &name)
{
    if (!windowsIndexed_) {
        windowsIndexed_ = true;
        // The first of a name in the order of creation.
        for (QWidget *w : applicationWindows())
            if (!windows_.contains(w->objectName()))
                windows_.insert(w->objectName(), w);
    }
    return windows_.value(name);
}

bool WidgetLanguageTarget::hasWindow(const QString &window)
{
    return this->window(window) != nullptr || isProgramWindowName(window);
}

// A language line's component: null with the line's outcome when there is
// nothing to set. One of the program's own windows that this process did
// not create (a test that builds only some of them) takes its lines without
// effect; a missing component is Missing.
struct WidgetLanguageTarget::ComponentLookup {
    QObject *object = nullptr;
    LanguageTarget::Outcome outcome = LanguageTarget::Applied;
};

WidgetLanguageTarget::ComponentLookup WidgetLanguageTarget::lookUpComponent(const QString &window,
                                                                            const QString &component)
{
    QWidget *w = this->window(window);
    if (!w)
        return {nullptr, isProgramWindowName(window) ? Applied : Missing};
    if (component.isEmpty())
        return {nullptr, Missing};
    auto it = components_.find(w);
    if (it == components_.end()) {
        it = components_.insert(w, {});
        indexComponents(w, &*it);
    }
    QObject *o = it->value(component);
    if (!o && makeLater_ && makeLater_(w)) {
        it->clear();
        indexComponents(w, &*it);
        o = it->value(component);
    }
    return {o, o ? Applied : Missing};
}

LanguageTarget::Outcome WidgetLanguageTarget::setWindowCaption(const QString &window, const QString &text)
{
    QWidget *w = this->window(window);
    if (!w)
        return isProgramWindowName(window) ? Applied : Missing;
    w->setWindowTitle(text);
    return Applied;
}

LanguageTarget::Outcome WidgetLanguageTarget::setCaption(const QString &window, const QString &component,
                                                         const QString &text)
{
    const auto [o, outcome] = lookUpComponent(window, component);
    if (!o)
        return outcome;
    // A component without a caption is skipped.
    if (isPicture(o))
        return Applied;
    if (auto *l = qobject_cast<QLabel *>(o))
        l->setText(text);
    else if (auto *b = qobject_cast<QAbstractButton *>(o))
        b->setText(text);
    else if (auto *g = qobject_cast<QGroupBox *>(o))
        g->setTitle(text);
    else if (auto *a = qobject_cast<QAction *>(o))
        a->setText(text);
    else if (auto *m = qobject_cast<QMenu *>(o))
        m->setTitle(text);
    else if (QTabWidget *tw = tabOwner(o))
        tw->setTabText(tw->indexOf(static_cast<QWidget *>(o)), text);
    return Applied;
}

LanguageTarget::Outcome WidgetLanguageTarget::setRadioGroup(const QString &window, const QString &component,
                                                            const QString &caption, const QStringList &items)
{
    const auto [o, outcome] = lookUpComponent(window, component);
    if (!o)
        return outcome;
    auto *rg = qobject_cast<RadioGroup *>(o);
    if (!rg)
        return Applied;
    rg->setTitle(caption);
    for (int i = 0; i < items.size(); ++i)
        if (!rg->setItemText(i, items[i]))
            return Missing;
    return Applied;
}

LanguageTarget::Outcome WidgetLanguageTarget::setComboItems(const QString &window, const QString &component,
                                                            const QStringList &items)
{
    const auto [o, outcome] = lookUpComponent(window, component);
    if (!o)
        return outcome;
    if (auto *cb = qobject_cast<QComboBox *>(o)) {
        const QSignalBlocker block(cb);
        cb->clear();
        cb->addItems(items);
    }
    return Applied;
}

LanguageTarget::Outcome WidgetLanguageTarget::setCheckListItems(const QString &window,
                                                                const QString &component,
                                                                const QStringList &items)
{
    const auto [o, outcome] = lookUpComponent(window, component);
    if (!o)
        return outcome;
    auto *lw = qobject_cast<QListWidget *>(o);
    if (!lw)
        return Applied;
    const QSignalBlocker block(lw);
    for (int i = 0; i < items.size(); ++i) {
        if (i >= lw->count())
            return Missing;
        lw->item(i)->setText(items[i]);
    }
    return Applied;
}

bool applyLanguageFile(const QString &path, int unit_type, MessageTable &messages, GbHeaders &gb_headers,
                       QString *failedLine, const WidgetLanguageTarget::MakeLater &makeLater)
{
    if (failedLine)
        failedLine->clear();
    QStringList lines;
    if (!readLanguageFile(path, &lines))
        return false;
    WidgetLanguageTarget target(makeLater);
    return applyLanguageLines(lines, unit_type, messages, gb_headers, target, failedLine);
}

QStringList masterLanguageLines(const MessageTable &messages)
{
    QStringList lines;
    for (QWidget *window : applicationWindows()) {
        const QString wname = window->objectName();
        if (wname != QLatin1String("Form1"))
            lines << masterWindowLine(wname, window->windowTitle());
        QList<QObject *> components;
        collectComponents(window, &components);
        for (QObject *o : components) {
            const QString name = o->objectName();
            // Unit labels and names starting with a lower-case x are left to
            // the program; they never go into a language file.
            if (!isOwnComponent(o) || ownerWindow(o) != window || name.startsWith(u'x') ||
                name.startsWith(QLatin1String("lu_")))
                continue;
            if (isLabel(o))
                lines << masterComponentLine(u'L', wname, name, captionOf(o));
            if (isButton(o))
                lines << masterComponentLine(u'B', wname, name, captionOf(o));
            if (isGroupBox(o))
                lines << masterComponentLine(u'G', wname, name, captionOf(o));
            if (isMenuItem(o))
                lines << masterComponentLine(u'M', wname, name, captionOf(o));
            if (tabOwner(o))
                lines << masterComponentLine(u'T', wname, name, captionOf(o));
            if (auto *rg = qobject_cast<RadioGroup *>(o)) {
                QString text = rg->title();
                for (const QString &item : rg->items())
                    text += u';' + item;
                lines << masterComponentLine(u'R', wname, name, text);
            }
            if (auto *cb = qobject_cast<QComboBox *>(o)) {
                QStringList items;
                for (int i = 0; i < cb->count(); ++i)
                    items << cb->itemText(i);
                lines << masterComponentLine(u'C', wname, name, items.join(u';'));
            }
        }
    }
    for (int i = 0; i <= 500; ++i)
        if (!messages[i].isEmpty())
            lines << masterTableLine(i, messages[i]);
    return lines;
}
