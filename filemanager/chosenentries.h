#pragma once
// The entries a command of the file manager acts on, fixed by their link codes when the
// user chooses them. A question or a dialog of the command stays open while the tab's
// folder may be listed again (a move that ended after its dialog was closed reloads it),
// so the command acts on the chosen entries the tab still lists then: one moved away or
// deleted meanwhile is left out, and with none left the user is told that nothing was done.
#include <functional>
#include <string>
#include <utility>
#include <vector>

class QWidget;

class ChosenEntries {
public:
    // Of the link codes given, those listed now, in their order.
    using Listed = std::function<std::vector<std::string>(const std::vector<std::string>&)>;

    ChosenEntries() = default;
    explicit ChosenEntries(std::vector<std::string> codes) : codes(std::move(codes)) {}

    // Where the entries are listed; without it every chosen entry counts as listed.
    void listedBy(Listed listed) { this->listed = std::move(listed); }

    const std::vector<std::string>& chosen() const { return codes; }
    // The chosen entries still listed, to act on now.
    std::vector<std::string> now() const { return listed ? listed(codes) : codes; }
    // The same; with none left, a box over `over` says that nothing was done.
    std::vector<std::string> nowOrTell(QWidget* over) const;

    // Says, in a box over `over`, that the command did nothing: none of the entries it
    // was for is listed any more.
    static void tellNoneLeft(QWidget* over);

private:
    std::vector<std::string> codes;
    Listed listed;
};
