/*
 * Two discount prompts used at charge entry. pickDiscountType accepts a code typed in full and
 * otherwise falls back to the discount-type list. askDiscountHolder reads the discount's rule,
 * then asks in order: whether to give an age-limited discount to a patient below the age, then the
 * holder's ID number. Any decline or cancel gives nothing.
 */
#include "DiscountHolderPrompt.h"

#include "app/Messages.h"
#include "db/Connection.h"
#include "db/procs/BuildFile.h"

#include <QInputDialog>
#include <QLineEdit>

namespace opd::charges {

namespace {
const QString caption = QStringLiteral("Discount");
}

std::optional<std::pair<QString, QString>> pickDiscountType(db::Connection& connection, const QString& typed,
                                                            const DiscountTypeList& list) {
    // The code is trimmed and upper-cased, so " sc " is looked up as "SC"; the comparison below
    // ignores case as well.
    const QString code = typed.trimmed().toUpper();
    const auto found = db::build_file::DiscountTypeCodes(connection, code);
    // An empty code never matches, even if the lookup returns rows, so it always goes to the list.
    for (int i = 0; i < found.size() && !code.isEmpty(); ++i)
        if (found.row(i).text(QStringLiteral("RevenueID")).compare(code, Qt::CaseInsensitive) == 0)
            return std::make_pair(found.row(i).text(QStringLiteral("RevenueID")),
                                  found.row(i).text(QStringLiteral("ItemDesc")));
    // Without a list callback, an unmatched code gives nothing.
    return list ? list(code) : std::nullopt;
}

std::optional<DiscountHolder> askDiscountHolder(app::Messages& messages, db::Connection& connection,
                                                const QString& discountType, const QString& hospNum,
                                                const AskText& askText, QWidget* parent) {
    DiscountHolders holders(connection);
    const DiscountRule rule = holders.ruleOf(discountType);
    DiscountHolder holder;
    if (rule.minimumAge) {
        const QString question =
            DiscountHolders::ageQuestion(rule, holders.ageOf(hospNum, connection.serverNow().date()));
        // An empty question means nothing has to be asked about age.
        if (!question.isEmpty()) {
            if (!messages.confirm(question, caption, app::Messages::Icon::Question, app::Messages::Answer::No))
                return std::nullopt;
            // The holder records that the under-age question was answered yes.
            holder.underAgeAccepted = true;
        }
    }
    if (!rule.idRequired)
        return holder;
    // The prompt names the rule's description, or its type code when it has no description.
    const QString name = rule.description.isEmpty() ? rule.type : rule.description;
    const QString prompt = DiscountHolders::idNumberPrompt.arg(name);
    const QString offered = holders.knownIdNumber(hospNum);
    std::optional<QString> typed;
    // An injected askText replaces the input box, so the prompt can be answered without a dialog.
    if (askText) {
        typed = askText(prompt, offered);
    } else {
        bool ok = false;
        const QString text = QInputDialog::getText(parent, caption, prompt, QLineEdit::Normal, offered, &ok);
        // Cancel leaves typed unset; OK with blank text still counts as an answer and is refused
        // below.
        if (ok)
            typed = text;
    }
    if (!typed)
        return std::nullopt;
    holder.idNumber = typed->trimmed();
    // After trimming, the ID must have 1 to 30 characters: 30 is kept, 31 is refused.
    if (!holder.idNumber.isEmpty() && holder.idNumber.size() <= 30)
        return holder;
    // The discount stays unsaved; the frame's Save asks again.
    messages.exclamation(holder.idNumber.isEmpty()
                             ? QStringLiteral("Please enter the number of the patient's %1 ID card.").arg(name)
                             : QStringLiteral("An ID number has at most 30 characters."),
                         caption);
    return std::nullopt;
}

} // namespace opd::charges
