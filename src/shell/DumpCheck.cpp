/*
 * Decides whether a PostgreSQL dump holds nothing but the program's own tables, keys, indexes and
 * sequences, first from its table of contents and then from its SQL script. Both checks work from
 * a list of what is allowed and return the refused items in Dutch words, so an empty result means
 * nothing was refused. The contents check splits each entry into kind, schema and name. The script
 * check cuts the text into tokens, hands them to a Statement at each semicolon, and skips the data
 * rows after an accepted COPY. Both ask TableDefs which tables exist.
 */
#include "shell/DumpCheck.h"

#include "platform/db/TableDef.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace DumpCheck
{

namespace
{

// What a table rebuilt by the table upgrade names its key's index and sequence after.
const QString RebuiltPrefix = QStringLiteral("rovena_new_");

bool declared(const QString &table)
{
    return TableDefs::find(table) != nullptr;
}

// The name of an index, key or sequence of a declared table: the table's name and an underscore first.
bool ofDeclaredTable(const QString &name)
{
    // The prefix has to go first: rovena_new_klant_pkey would otherwise be tried as "rovena" and
    // "rovena_new" before it gets to a name that no table has.
    const QString bare = name.startsWith(RebuiltPrefix) ? name.mid(RebuiltPrefix.size()) : name;
    // Table names may hold underscores themselves, so each one is tried as the end of the table's
    // name: order_regel_id_seq gives "order", "order_regel", "order_regel_id". A name that starts
    // with an underscore or has none stops at once and is refused.
    for (qsizetype at = bare.indexOf(u'_'); at > 0; at = bare.indexOf(u'_', at + 1))
        if (declared(bare.left(at)))
            return true;
    return false;
}

QString unquoted(const QString &name)
{
    // The size test keeps a lone quote, which both starts and ends with one, from being taken for
    // a quoted name.
    if (name.size() < 2 || !name.startsWith(u'"') || !name.endsWith(u'"'))
        return name;
    return name.mid(1, name.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
}

// The kind of a table of contents' entry in the words of the refusal.
QString inWords(const QString &kind)
{
    static const QHash<QString, QString> words = {
        {QStringLiteral("SEQUENCE OWNED BY"), QStringLiteral("reeks")},
        {QStringLiteral("SEQUENCE SET"), QStringLiteral("stand van reeks")},
        {QStringLiteral("TABLE DATA"), QStringLiteral("gegevens van tabel")},
        {QStringLiteral("SEQUENCE"), QStringLiteral("reeks")},
        {QStringLiteral("TABLE"), QStringLiteral("tabel")},
        {QStringLiteral("INDEX"), QStringLiteral("index")},
        {QStringLiteral("CONSTRAINT"), QStringLiteral("sleutel")},
        {QStringLiteral("COMMENT"), QStringLiteral("opmerking")},
        {QStringLiteral("SCHEMA"), QStringLiteral("schema")}};
    // A kind without a translation is shown as the list gives it.
    return words.value(kind, kind);
}

} // namespace

// Returns the entries of the dump's table of contents that are not the program's own. An entry is
// own when its kind is known, it stands in the given schema or in none, and its name leads to a
// declared table or, for a schema entry, is the schema itself.
QStringList foreignInList(const QString &list, const QString &schema)
{
    // Longest first: "TABLE DATA" before "TABLE".
    static const QStringList kinds = {
        QStringLiteral("SEQUENCE OWNED BY"), QStringLiteral("SEQUENCE SET"), QStringLiteral("TABLE DATA"),
        QStringLiteral("SEQUENCE"),          QStringLiteral("TABLE"),        QStringLiteral("INDEX"),
        QStringLiteral("CONSTRAINT"),        QStringLiteral("COMMENT"),      QStringLiteral("SCHEMA"),
        QStringLiteral("ENCODING"),          QStringLiteral("STDSTRINGS"),   QStringLiteral("SEARCHPATH")};
    // "<id>; <class oid> <oid> <kind> <schema or -> <name> <owner>"
    static const QRegularExpression entry(QStringLiteral("^\\d+; \\d+ \\d+ (.*)$"));
    QStringList found;
    for (const QString &line : list.split(u'\n')) {
        const QRegularExpressionMatch m = entry.match(line.trimmed());
        // Lines of another form, such as the header lines that start with a semicolon and blank
        // ones, describe no object.
        if (!m.hasMatch())
            continue;
        const QString rest = m.captured(1);
        // Stays empty for a kind that is not in the list, such as FUNCTION, and that alone makes
        // the entry refused below. The space in the comparison keeps "TABLE" from matching the
        // start of a longer word.
        QString kind;
        for (const QString &k : kinds)
            if (rest.startsWith(k + u' ')) {
                kind = k;
                break;
            }
        // The session's settings of the dump, which the script states as SET statements.
        if (kind == u"ENCODING" || kind == u"STDSTRINGS" || kind == u"SEARCHPATH")
            continue;
        // "TABLE DATA public klant beheer" leaves public, klant, beheer; without the owner the
        // schema is "public" and the name "klant". "TABLE ATTACH public ..." is read as a TABLE in
        // schema "ATTACH" and so refused.
        QStringList words = rest.mid(kind.size()).split(u' ', Qt::SkipEmptyParts);
        if (!words.isEmpty())
            words.removeLast(); // the owner
        const QString space = words.value(0);
        const QStringList name = words.mid(1);
        // A "-" stands for an entry that lies in no schema, as the schema itself does. The test
        // for an empty name also guards the calls of first() and last() below.
        bool own = !kind.isEmpty() && (space == u"-" || space == schema) && !name.isEmpty();
        if (own) {
            // A constraint is listed with its table before its own name, "klant klant_pkey": the
            // first must be a declared table and the second must begin with one. An index or
            // sequence is listed by its own name alone.
            if (kind == u"TABLE" || kind == u"TABLE DATA" || kind == u"CONSTRAINT")
                own = name.size() <= 2 && declared(name.first()) &&
                      (name.size() == 1 || ofDeclaredTable(name.last()));
            else if (kind == u"INDEX" || kind.startsWith(u"SEQUENCE"))
                own = name.size() == 1 && ofDeclaredTable(name.first());
            else if (kind == u"COMMENT")
                // The list names the commented table as SQL does: quoted where its case needs it.
                own = name.size() == 2 && ((name.first() == u"TABLE" && declared(unquoted(name.last()))) ||
                                           (name.first() == u"SCHEMA" && unquoted(name.last()) == schema));
            else if (kind == u"SCHEMA")
                own = name.size() == 1 && name.first() == schema;
        }
        // An entry of another kind as the list gives it: its kind, schema and name.
        if (!own)
            found << (kind.isEmpty() ? QStringLiteral("\"%1\"").arg(rest.section(u' ', 0, -2))
                                     : QStringLiteral("%1 \"%2\"").arg(inWords(kind), name.join(u' ')));
    }
    return found;
}

namespace
{

// Tells a keyword from the same letters in quotes. Quoted is a name in double quotes, String a
// literal in single or dollar quotes, and Punct another single character or a literal that never
// closes.
enum class Kind { Word, Quoted, String, Number, Punct };

struct Token {
    Kind kind;
    // Without the quotes around it, and with doubled quotes reduced to one. A Word keeps its case
    // as written, so whoever compares it must fold the case.
    QString text;
};

// Matches the tokens of one statement, without its semicolon, against the permitted forms. The
// helpers word, punct and of move the cursor "at" only when they match, so after a failed attempt
// it stands behind the last match, and trying another form means setting it back first.
class Statement
{
public:
    explicit Statement(const QList<Token> &tokens, const QString &schema) : t(tokens), schema(schema) {}

    // Call once per object, as the cursor is not reset at the start. SET, SELECT, COPY, COMMENT
    // and CREATE SCHEMA must match to their last token; the other CREATE and ALTER forms are
    // matched up to the table's or sequence's name, after which clean() scans the words of the
    // whole statement. Anything else is refused.
    bool allowed()
    {
        if (word("SET"))
            return setting();
        if (word("SELECT"))
            return sequenceValue() || searchPath();
        if (word("COPY"))
            return copy();
        if (word("COMMENT") && word("ON"))
            return comment();
        if (word("CREATE") && word("SCHEMA"))
            return ident() == schema && at == t.size();
        // The attempt at CREATE SCHEMA has already stepped past CREATE.
        at = 0;
        if (word("CREATE")) {
            if (word("TABLE"))
                return qualified(true) && clean();
            if (word("SEQUENCE"))
                return qualified(false) && clean();
            // Optional, so the result is not used; the same goes for ONLY below.
            word("UNIQUE");
            if (!word("INDEX") || ident().isEmpty() || !word("ON"))
                return false;
            word("ONLY");
            return qualified(true) && clean();
        }
        if (word("ALTER")) {
            if (word("SEQUENCE"))
                return qualified(false) && clean();
            if (!word("TABLE"))
                return false;
            word("ONLY");
            return qualified(true) && clean();
        }
        return false;
    }

    // Looks at the first token and not at the cursor, so it still answers after allowed() has
    // moved that.
    bool isCopy() const { return !t.isEmpty() && is(0, "COPY"); }

private:
    bool is(qsizetype i, const char *w) const
    {
        return i < t.size() && t[i].kind == Kind::Word &&
               t[i].text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
    }
    bool word(const char *w)
    {
        if (!is(at, w))
            return false;
        ++at;
        return true;
    }
    bool punct(char c)
    {
        if (at >= t.size() || t[at].kind != Kind::Punct || t[at].text != QChar::fromLatin1(c))
            return false;
        ++at;
        return true;
    }
    bool of(Kind kind)
    {
        if (at >= t.size() || t[at].kind != kind)
            return false;
        ++at;
        return true;
    }
    // An identifier as the server reads it: a bare one in small letters.
    QString ident()
    {
        // Empty for the end of the statement or another kind of token, without moving on; callers
        // take an empty name as a refusal.
        if (at >= t.size() || (t[at].kind != Kind::Word && t[at].kind != Kind::Quoted))
            return {};
        const Token &token = t[at++];
        return token.kind == Kind::Word ? token.text.toLower() : token.text;
    }
    // <schema>.<name> of this schema; a table's name one of the declared tables.
    bool qualified(bool table)
    {
        // The schema must be written out: a bare "klant" fails on the missing dot, since its
        // meaning would depend on the search path.
        if (ident() != schema || !punct('.'))
            return false;
        const QString name = ident();
        return !name.isEmpty() && (!table || declared(name));
    }
    // Words that bring behaviour into a table or sequence: code, other tables, other owners.
    bool clean() const
    {
        static const QSet<QString> forbidden = {QStringLiteral("CHECK"),     QStringLiteral("REFERENCES"),
                                                QStringLiteral("INHERITS"),  QStringLiteral("INHERIT"),
                                                QStringLiteral("PARTITION"), QStringLiteral("OWNER"),
                                                QStringLiteral("SCHEMA"),    QStringLiteral("TRIGGER"),
                                                QStringLiteral("RULE"),      QStringLiteral("SECURITY"),
                                                QStringLiteral("POLICY"),    QStringLiteral("EXCLUDE"),
                                                QStringLiteral("FUNCTION"),  QStringLiteral("PROCEDURE"),
                                                QStringLiteral("VIEW"),      QStringLiteral("EXTENSION"),
                                                QStringLiteral("DO"),        QStringLiteral("COMMIT"),
                                                QStringLiteral("ROLLBACK"),  QStringLiteral("BEGIN"),
                                                QStringLiteral("END"),       QStringLiteral("EXECUTE"),
                                                QStringLiteral("GRANT"),     QStringLiteral("REVOKE"),
                                                QStringLiteral("ROLE"),      QStringLiteral("AUTHORIZATION"),
                                                QStringLiteral("SERVER"),    QStringLiteral("SELECT"),
                                                QStringLiteral("VALUES")};
        // Only an index may say USING, where it names the access method, as in "USING btree". The
        // third token is tried too, for CREATE UNIQUE INDEX.
        const bool index = is(0, "CREATE") && (is(1, "INDEX") || is(2, "INDEX"));
        // Goes over the whole statement, wherever the cursor stands. Only bare words count: a
        // quoted column "end" is a name, not the keyword. The first token is CREATE or ALTER here,
        // so the looks at i - 1 below stay within the list.
        for (qsizetype i = 0; i < t.size(); ++i) {
            if (t[i].kind != Kind::Word)
                continue;
            const QString w = t[i].text.toUpper();
            // What computes only with immutable functions: a generated column ("GENERATED ALWAYS
            // AS") and an index's keys; an identity column's "GENERATED BY DEFAULT AS IDENTITY".
            // A default, a "CREATE TABLE ... AS" or a column's "TYPE ... USING" would run any function.
            if (forbidden.contains(w) || (w == u"DEFAULT" && !is(i - 1, "BY")) ||
                (w == u"AS" && !is(i - 1, "ALWAYS") && !is(i - 1, "DEFAULT")) || (w == u"USING" && !index))
                return false;
        }
        return true;
    }
    // SET, one of these names, "=" or TO, and exactly one value: "SET row_security = off" ends on
    // its fourth token and passes, while a second value after a comma is refused.
    bool setting()
    {
        static const QSet<QString> names = {QStringLiteral("statement_timeout"),
                                            QStringLiteral("lock_timeout"),
                                            QStringLiteral("idle_in_transaction_session_timeout"),
                                            QStringLiteral("transaction_timeout"),
                                            QStringLiteral("client_encoding"),
                                            QStringLiteral("standard_conforming_strings"),
                                            QStringLiteral("check_function_bodies"),
                                            QStringLiteral("xmloption"),
                                            QStringLiteral("client_min_messages"),
                                            QStringLiteral("row_security"),
                                            QStringLiteral("default_tablespace"),
                                            QStringLiteral("default_table_access_method"),
                                            QStringLiteral("default_with_oids")};
        if (at >= t.size() || t[at].kind != Kind::Word || !names.contains(t[at].text.toLower()))
            return false;
        ++at;
        if (!punct('=') && !word("TO"))
            return false;
        return (of(Kind::Word) || of(Kind::String) || of(Kind::Number)) && at == t.size();
    }
    // SELECT pg_catalog.setval('<sequence>', <number>, true|false)
    bool sequenceValue()
    {
        const qsizetype start = at;
        if (ident() == u"pg_catalog" && punct('.') && word("setval") && punct('(') && of(Kind::String) &&
            punct(',') && of(Kind::Number) && punct(',') && (word("true") || word("false")) && punct(')') &&
            at == t.size())
            return true;
        // searchPath() is tried next and must begin at pg_catalog again.
        at = start;
        return false;
    }
    // SELECT pg_catalog.set_config('search_path', '', false)
    bool searchPath()
    {
        // Each text is compared before of() steps past its token, and the size is tested before
        // each look.
        return ident() == u"pg_catalog" && punct('.') && word("set_config") && punct('(') && at < t.size() &&
               t[at].text == u"search_path" && of(Kind::String) && punct(',') && at < t.size() &&
               t[at].text.isEmpty() && of(Kind::String) && punct(',') && word("false") && punct(')') &&
               at == t.size();
    }
    // COPY <schema>.<table> (<column>, ...) FROM stdin
    bool copy()
    {
        // Only stdin is taken as the source, so the rows come from the script itself and not from
        // a file or program. The columns must be listed, at least one, and nothing may follow
        // stdin.
        if (!qualified(true) || !punct('('))
            return false;
        do {
            if (ident().isEmpty())
                return false;
        } while (punct(','));
        return punct(')') && word("FROM") && word("stdin") && at == t.size();
    }
    // On the schema, a declared table or a column of one, as in "COMMENT ON COLUMN
    // public.klant.naam IS '...'", with a literal as its text.
    bool comment()
    {
        if (word("SCHEMA")) {
            if (ident() != schema)
                return false;
        } else if (word("TABLE")) {
            if (!qualified(true))
                return false;
        } else if (word("COLUMN")) {
            if (!qualified(true) || !punct('.') || ident().isEmpty())
                return false;
        } else {
            return false;
        }
        return word("IS") && of(Kind::String) && at == t.size();
    }

    // A reference to the caller's list, which must stay unchanged while the statement is judged;
    // finish() clears it only afterwards.
    const QList<Token> &t;
    const QString schema;
    qsizetype at = 0;
};

QString shortened(const QString &text)
{
    // One line of at most 80 characters: 77 of the text and three dots.
    const QString one = text.simplified();
    return one.size() > 80 ? one.left(77) + QStringLiteral("...") : one;
}

} // namespace

// Reads the script once from front to back, the way the server and psql would split it. Quotes,
// comments and COPY rows have to be recognised exactly, or a semicolon inside one would end a
// statement too early and the rest would be judged as something else.
QStringList foreignInScript(const QByteArray &bytes, const QString &schema)
{
    const QString s = QString::fromUtf8(bytes);
    const qsizetype n = s.size();
    QStringList found;
    QList<Token> tokens;
    qsizetype start = 0; // where the statement's text begins
    bool copyData = false;
    const auto endOfLine = [&](qsizetype from) {
        const qsizetype e = s.indexOf(u'\n', from);
        return e < 0 ? n : e;
    };
    // Judges the statement gathered so far and empties the list for the next one. Only an accepted
    // COPY switches to reading rows; after a refused one its rows are read as statements, and so
    // can add refusals of their own.
    const auto finish = [&](qsizetype end) {
        if (tokens.isEmpty())
            return;
        Statement statement(tokens, schema);
        if (!statement.allowed())
            found << QStringLiteral("opdracht \"%1\"").arg(shortened(s.mid(start, end - start)));
        else if (statement.isCopy())
            copyData = true;
        tokens.clear();
    };
    qsizetype i = 0;
    while (i < n) {
        if (copyData) {
            // The rows, up to the line "\." that ends them; they start on the line after the COPY.
            const qsizetype e = endOfLine(i);
            const QStringView line = QStringView(s).mid(i, e - i);
            // Past the line's end; on a last line without a newline this is n + 1, which ends the
            // loop as well.
            i = e + 1;
            if (line == u"\\." || line == u"\\.\r")
                copyData = false;
            continue;
        }
        const QChar c = s[i];
        const QChar next = i + 1 < n ? s[i + 1] : QChar();
        // Moves along until the first token is stored, so spaces and comments before a statement
        // stay out of the refusal's text.
        if (tokens.isEmpty())
            start = i;
        if (c.isSpace()) {
            ++i;
        } else if (c == u'-' && next == u'-') {
            i = endOfLine(i);
        } else if (c == u'/' && next == u'*') {
            int depth = 0;
            do {
                if (s[i] == u'/' && i + 1 < n && s[i + 1] == u'*') {
                    ++depth;
                    i += 2;
                } else if (s[i] == u'*' && i + 1 < n && s[i + 1] == u'/') {
                    --depth;
                    i += 2;
                } else {
                    ++i;
                }
            } while (depth > 0 && i < n);
        } else if (c == u'\\') {
            // A psql command runs wherever it stands outside a literal; only the pair that shuts
            // the others off is pg_restore's own.
            const qsizetype e = endOfLine(i);
            static const QRegularExpression restrict(QStringLiteral("^\\\\(un)?restrict [A-Za-z0-9]+\\s*$"));
            const QString line = s.mid(i, e - i);
            // Even the permitted pair is refused in the middle of a statement. The line is skipped
            // either way, and the tokens gathered before it are kept.
            if (!tokens.isEmpty() || !restrict.match(line).hasMatch())
                found << QStringLiteral("psql-opdracht \"%1\"").arg(shortened(line));
            i = e;
        } else if (c == u'\'' || ((c == u'E' || c == u'e') && next == u'\'')) {
            // Stands before the branch for words, or the E would become a word of its own and the
            // backslashes after it would be read as ordinary characters.
            const bool escapes = c != u'\'';
            i += escapes ? 2 : 1;
            QString text;
            bool closed = false;
            while (i < n) {
                if (escapes && s[i] == u'\\' && i + 1 < n) {
                    // The character after the backslash is kept as it is, so \n gives "n"; what
                    // counts is that \' does not end the literal.
                    text += s[i + 1];
                    i += 2;
                } else if (s[i] == u'\'') {
                    if (i + 1 < n && s[i + 1] == u'\'') {
                        text += u'\'';
                        i += 2;
                    } else {
                        ++i;
                        closed = true;
                        break;
                    }
                } else {
                    text += s[i++];
                }
            }
            // A literal that runs to the end of the script is no String, so a form that asks for
            // one does not accept it.
            tokens.append({closed ? Kind::String : Kind::Punct, text});
        } else if (c == u'"') {
            QString text;
            ++i;
            // Stops at a quote that is not followed by another; of a doubled one the first is
            // skipped and the second kept, so "a""b" gives a"b.
            while (i < n && !(s[i] == u'"' && !(i + 1 < n && s[i + 1] == u'"'))) {
                if (s[i] == u'"')
                    ++i;
                text += s[i++];
            }
            ++i;
            tokens.append({Kind::Quoted, text});
        } else if (c == u'$') {
            static const QRegularExpression tag(QStringLiteral("\\$([A-Za-z_][A-Za-z0-9_]*)?\\$"));
            // Anchored, because the tag must begin at this very "$"; a plain search could find one
            // further on and skip the text between.
            const QRegularExpressionMatch m = tag.match(s, i, QRegularExpression::NormalMatch,
                                                        QRegularExpression::AnchorAtOffsetMatchOption);
            if (!m.hasMatch()) {
                tokens.append({Kind::Punct, QString(c)});
                ++i;
                continue;
            }
            // Only the same tag closes the literal, so $x$a$$b$x$ holds a$$b. Without a closing
            // tag the rest of the script belongs to it.
            const qsizetype close = s.indexOf(m.captured(0), i + m.capturedLength());
            const qsizetype end = close < 0 ? n : close;
            tokens.append({Kind::String, s.mid(i + m.capturedLength(), end - i - m.capturedLength())});
            i = close < 0 ? n : close + m.capturedLength();
        } else if (c.isLetter() || c == u'_') {
            const qsizetype from = i;
            // A "$" inside a word is part of the name and opens no dollar quote, which is why it
            // is taken here.
            while (i < n && (s[i].isLetterOrNumber() || s[i] == u'_' || s[i] == u'$'))
                ++i;
            tokens.append({Kind::Word, s.mid(from, i - from)});
        } else if (c.isDigit()) {
            const qsizetype from = i;
            while (i < n && (s[i].isDigit() || s[i] == u'.'))
                ++i;
            tokens.append({Kind::Number, s.mid(from, i - from)});
        } else if (c == u';') {
            finish(i);
            // After an accepted COPY the rest of its line is skipped, so that row reading starts
            // on the next one.
            i = copyData ? endOfLine(i) + 1 : i + 1;
        } else {
            tokens.append({Kind::Punct, QString(c)});
            ++i;
        }
    }
    // The last statement may lack its semicolon and is judged all the same. If it is a COPY, or
    // the rows of an earlier one never reached their end line, copyData is still set and that is
    // reported.
    finish(n);
    if (copyData)
        found << QStringLiteral("rijen zonder einde");
    return found;
}

} // namespace DumpCheck
