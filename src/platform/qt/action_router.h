#pragma once

// The action router stands in for the desktop's responder chain: menu items
// and controls name an action ("selectTool:", "undo:"), and the first
// responder that registered that action performs and validates it.

#include <QString>

#include <functional>
#include <map>
#include <vector>

class QAction;

namespace tavrik {

// Who answers an action, in the order they are asked.
enum class Responder { canvas, window, document, application };

class ActionRouter {
public:
    using Perform = std::function<void(QAction* sender)>;
    // Answers whether the item is enabled; may also set its check mark or title.
    using Validate = std::function<bool(QAction* sender)>;

    void add(const QString& action, Responder responder, Perform perform, Validate validate = {});
    // Run around every performed action, so that one menu choice or shortcut is one undo step.
    void setEventHooks(std::function<void()> begin, std::function<void()> end);
    bool handles(const QString& action) const;
    // Validates, then performs; false when nobody answers or the item is disabled.
    bool perform(const QString& action, QAction* sender) const;
    // Whether the item is enabled now (its check mark and title set on the way).
    bool validate(QAction* item) const;

private:
    struct Entry {
        Responder responder;
        Perform perform;
        Validate validate;
    };
    const Entry* first(const QString& action) const;
    std::map<QString, std::vector<Entry>> entries_;
    std::function<void()> begin_, end_;
};

// The action name a menu item sends, and its tag.
QString actionName(const QAction* item);
long long actionTag(const QAction* item);

}  // namespace tavrik
