// Destinations and their string form: building the string from the parts,
// reading it back, the errors of strings that do not parse, validation and
// the hash that makes changes cheap to notice.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "logging/destination.h"
#include "tests/support/broken_invariants.h"

namespace {

using Configure = std::function<void(TLogWireDestination&)>;

// An empty string hashes to 0, so a new destination already has a matching string and hash without
// any setter having run.
TEST(DestinationString, NewDestinationIsEmptyWithHashZero) {
  TLogWireDestination destination(nullptr);
  EXPECT_EQ(destination.GetDestinationString(), "");
  EXPECT_EQ(destination.Hash(), 0u);
}

// Each case configures a fresh destination through its setters and compares the generated string.
// The output order is Viewer, File, TCP, UDP, HTTP, Alias and then the additional text, whatever
// order the setters were called in. Reordering the output would change both the string and its
// hash for the same settings.
TEST(DestinationString, IsBuiltFromTheActivePartsInFixedOrder) {
  struct Case {
    const char* name;
    Configure configure;
    std::string expected;
  };
  const auto file = [](TLogWireDestination& d) {
    d.LogFile().SetActive(true);
    d.LogFile().SetFilePath("C:\\Prog\\");
    d.LogFile().SetFileName("Prog.csl");
  };
  const Case cases[] = {
      {"viewer", [](TLogWireDestination& d) { d.Viewer().SetActive(true); }, "Viewer"},
      {"viewer and file",
       [&](TLogWireDestination& d) {
         file(d);
         d.Viewer().SetActive(true);
       },
       "Viewer,File[Path=C:\\Prog\\Prog.csl]"},
      {"parts without size",
       [&](TLogWireDestination& d) {
         file(d);
         // MaxParts is written only together with a MaxSize. With no size set, the 5 stays in the
         // settings but leaves no trace in the string.
         d.LogFile().SetMaxParts(5);
       },
       "File[Path=C:\\Prog\\Prog.csl]"},
      {"size and parts",
       [&](TLogWireDestination& d) {
         file(d);
         d.LogFile().SetMaxSize(100);
         d.LogFile().SetMaxParts(5);
       },
       "File[Path=C:\\Prog\\Prog.csl;MaxSize=100;MaxParts=5]"},
      {"by date, default format in any case",
       [&](TLogWireDestination& d) {
         file(d);
         d.LogFile().SetLogByDate(true);
         // The format is compared with the default without regard to letter case, so YYYYmmdd
         // counts as the default and LogByDateFormat is left out.
         d.LogFile().SetLogByDateFormat("YYYYmmdd");
       },
       "File[Path=C:\\Prog\\Prog.csl;LogByDate=true]"},
      {"by date, own format",
       [&](TLogWireDestination& d) {
         file(d);
         d.LogFile().SetLogByDate(true);
         d.LogFile().SetLogByDateFormat("yyyy-mm");
       },
       "File[Path=C:\\Prog\\Prog.csl;LogByDate=true;LogByDateFormat=yyyy-mm]"},
      {"format without by date",
       [&](TLogWireDestination& d) {
         file(d);
         // A format that differs from the default still stays out of the string while LogByDate is
         // off, because the option has no meaning on its own.
         d.LogFile().SetLogByDateFormat("yyyy-mm");
       },
       "File[Path=C:\\Prog\\Prog.csl]"},
      {"path without trailing backslash",
       [&](TLogWireDestination& d) {
         file(d);
         // The missing separator is added when path and name are joined: D:\Logs and Prog.csl
         // become D:\Logs\Prog.csl, not D:\LogsProg.csl.
         d.LogFile().SetFilePath("D:\\Logs");
       },
       "File[Path=D:\\Logs\\Prog.csl]"},
      {"tcp defaults", [](TLogWireDestination& d) { d.TCP().SetActive(true); },
       "TCP[Host=localhost;Port=3434;RemoteDestinationDetails=Viewer]"},
      {"udp without remote destination",
       [](TLogWireDestination& d) {
         d.UDP().SetActive(true);
         // A new UDP part has Viewer as its remote destination, so it must be emptied explicitly
         // to make the option disappear.
         d.UDP().SetRemoteDestinationString("");
       },
       "UDP[Host=localhost;Port=3435]"},
      {"http without proxy",
       [](TLogWireDestination& d) {
         d.HTTP().SetActive(true);
         // Unlike the optional settings, Alias is written even when it is empty, which is why the
         // expected text ends in "Alias=".
         d.HTTP().SetURL("http://logs/in");
       },
       "HTTP[URL=http://logs/in;Alias=]"},
      {"http with proxy, no user",
       [](TLogWireDestination& d) {
         d.HTTP().SetActive(true);
         d.HTTP().SetURL("u");
         d.HTTP().SetAlias("a");
         d.HTTP().SetProxyServer("proxy");
         d.HTTP().SetProxyPort(8080);
         // The proxy options depend on a proxy server being set. Within that group an empty user
         // name is skipped, so ProxyPassword follows ProxyPort directly.
         d.HTTP().SetProxyPassword("pw");
       },
       "HTTP[URL=u;Alias=a;ProxyServer=proxy;ProxyPort=8080;ProxyPassword=pw]"},
      {"http credentials only with a proxy",
       [](TLogWireDestination& d) {
         d.HTTP().SetActive(true);
         d.HTTP().SetURL("u");
         // Without a proxy server the user name is dropped from the string, though it was set on
         // the part.
         d.HTTP().SetProxyUsername("me");
       },
       "HTTP[URL=u;Alias=]"},
      {"alias",
       [](TLogWireDestination& d) {
         d.Alias().SetActive(true);
         d.Alias().SetName("Zentral");
       },
       "Alias[Name=Zentral]"},
      {"everything, additional last",
       [&](TLogWireDestination& d) {
         // The setters run in the reverse of the output order, so the result would differ if the
         // string followed the order of activation. The additional text is appended as it stands,
         // which lets a second File part appear after the Alias.
         d.SetAdditional("File[Path=D:\\b.csl]");
         d.Alias().SetActive(true);
         d.Alias().SetName("n");
         d.HTTP().SetActive(true);
         d.HTTP().SetURL("u");
         d.UDP().SetActive(true);
         d.TCP().SetActive(true);
         file(d);
         d.Viewer().SetActive(true);
       },
       "Viewer,File[Path=C:\\Prog\\Prog.csl],TCP[Host=localhost;Port=3434;RemoteDestinationDetails=Viewer],"
       "UDP[Host=localhost;Port=3435;RemoteDestinationDetails=Viewer],HTTP[URL=u;Alias=],Alias[Name=n],"
       "File[Path=D:\\b.csl]"},
      {"inactive parts contribute nothing",
       [&](TLogWireDestination& d) {
         file(d);
         // Switching a part off removes it from the string even though its path and name are still
         // set. The Alias name likewise has no effect, since that part was never activated.
         d.LogFile().SetActive(false);
         d.Alias().SetName("n");
       },
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TLogWireDestination destination(nullptr);
    c.configure(destination);
    EXPECT_EQ(destination.GetDestinationString(), c.expected);
    // No call asks for a recomputation: the setters keep the stored hash in step with the string,
    // so it must equal the hash of the expected text.
    EXPECT_EQ(destination.Hash(), TLogWireDestination::HashText(c.expected));
  }
}

TEST(DestinationString, ParsingSetsThePartsAndReadsBackTheSameString) {
  struct Case {
    std::string text;
    std::string expected;
    // Whether the expected string reads back as itself. An emptied remote
    // destination is left out of the string and reads back as the default.
    bool reads_back = true;
  };
  // The cases cover lenient reading as well as plain input. Type and option names match in any
  // letter case, a repeated option keeps its first value, and 0x10 is read as 16. MaxSize=abc
  // leaves the size unset, which in turn hides MaxParts=3, and LogByDate=yes does not count as
  // true. Options given to Viewer are ignored, and a single trailing comma is accepted.
  const Case cases[] = {
      {"Viewer", "Viewer"},
      {"", ""},
      {"Viewer[whatever;stands=here]", "Viewer"},
      {" Viewer , alias[Name=x]", "Viewer,Alias[Name=x]"},
      {"tcp[host=logs;port=5000]", "TCP[Host=logs;Port=5000;RemoteDestinationDetails=Viewer]"},
      {"UDP[Port=0x10;Host=h;RemoteDestinationDetails=]", "UDP[Host=h;Port=16]", false},
      {"File[Path=C:\\a\\b.csl;MaxSize=abc;MaxParts=3;LogByDate=yes]", "File[Path=C:\\a\\b.csl]"},
      {"File[Path=C:\\a\\b.csl;MaxSize=10;MaxParts=3;LogByDate=True;LogByDateFormat=yyyy]",
       "File[Path=C:\\a\\b.csl;MaxSize=10;MaxParts=3;LogByDate=true;LogByDateFormat=yyyy]"},
      {"File[Path=C:\\a\\b.csl;]", "File[Path=C:\\a\\b.csl]"},
      {"Alias[Name=a;Name=b]", "Alias[Name=a]"},
      {"Alias[name=a;NAME=b]", "Alias[Name=a]"},
      {"HTTP[url=u;PROXYSERVER=p;proxyport=81;ProxyUsername=me]",
       "HTTP[URL=u;Alias=;ProxyServer=p;ProxyPort=81;ProxyUsername=me]"},
      {"TCP[Host=h;Port=1;RemoteDestinationDetails=File[Path=c:\\x.csl;MaxSize=5]]",
       "TCP[Host=h;Port=1;RemoteDestinationDetails=File[Path=c:\\x.csl;MaxSize=5]]"},
      {"Viewer,File[Path=C:\\Prog\\Prog.csl],File[Path=D:\\b.csl;MaxSize=3]",
       "Viewer,File[Path=C:\\Prog\\Prog.csl],File[Path=D:\\b.csl;MaxSize=3]"},
      {"Viewer,", "Viewer"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TLogWireDestination destination(nullptr);
    destination.SetDestinationString(c.text);
    EXPECT_EQ(destination.GetDestinationString(), c.expected);
    EXPECT_EQ(destination.Hash(), TLogWireDestination::HashText(c.expected));
    if (!c.reads_back)
      continue;
    TLogWireDestination again(nullptr);
    // Feeding the generated string to a second destination shows that the normalised form is
    // stable: parsing and rebuilding it changes nothing more.
    again.SetDestinationString(c.expected);
    EXPECT_EQ(again.GetDestinationString(), c.expected);
  }
}

TEST(DestinationString, ParsedValuesReachTheParts) {
  TLogWireDestination destination(nullptr);
  // The first part of a kind fills the owned settings; a later one of the same kind goes to the
  // additional text instead of overwriting them. So port 5000 survives although a second TCP part
  // with port 1 follows.
  destination.SetDestinationString(
      "tcp[host=logs;port=5000],File[Path=C:\\Prog\\Sub\\Prog.csl;MaxSize=7],"
      "TCP[Host=other;Port=1],Http[URL=u;Alias=A]");
  EXPECT_TRUE(destination.TCP().Active());
  EXPECT_EQ(destination.TCP().Host(), "logs");
  EXPECT_EQ(destination.TCP().Port(), 5000);
  // Reading splits the path after its last backslash, the reverse of the joining done when the
  // string is built. The directory keeps its trailing backslash.
  EXPECT_EQ(destination.LogFile().FilePath(), "C:\\Prog\\Sub\\");
  EXPECT_EQ(destination.LogFile().FileName(), "Prog.csl");
  EXPECT_EQ(destination.LogFile().MaxSize(), 7);
  EXPECT_EQ(destination.HTTP().Alias(), "A");
  // The second TCP part is kept as it was written, with its options.
  EXPECT_EQ(destination.Additional(), "TCP[Host=other;Port=1]");
  // Viewer does not occur in the parsed string, so it stays inactive.
  EXPECT_FALSE(destination.Viewer().Active());
}

TEST(DestinationString, ParsingStartsFromTheSettingsOfANewDestination) {
  TLogWireDestination destination(nullptr);
  destination.Viewer().SetActive(true);
  destination.LogFile().SetActive(true);
  destination.LogFile().SetFileName("old.csl");
  destination.SetAdditional("Alias[Name=x]");
  // Parsing replaces the whole state rather than merging into it. Viewer, File and the additional
  // text disappear, and the UDP options that the string omits come back as their defaults, port
  // 3435 and the Viewer remote destination.
  destination.SetDestinationString("UDP[Host=h]");
  EXPECT_EQ(destination.GetDestinationString(), "UDP[Host=h;Port=3435;RemoteDestinationDetails=Viewer]");
  EXPECT_EQ(destination.LogFile().FileName(), "");
  EXPECT_EQ(destination.Additional(), "");
}

TEST(DestinationString, ManyPartsOfOneKindAllLandInAdditional) {
  // The input grows to roughly 900 KB, so the running time of this test depends heavily on how
  // parsing and the collecting of additional parts scale with the number of parts.
  constexpr int kParts = 20000;
  std::string text = "Viewer";
  std::string expected_additional;
  for (int i = 0; i < kParts; ++i) {
    // MaxSize is given twice on purpose. In the owned File part the first value, 1, wins, while
    // parts that go to the additional text are kept verbatim with both options.
    const std::string part = "File[Path=C:\\L\\" + std::to_string(i) + ".csl;MaxSize=1;MaxSize=2]";
    text += "," + part;
    // Part 0 is absent from the expected text because it fills the owned File part. Parts 1 to
    // 19999 follow in input order, separated by commas with none in front.
    if (i > 0)
      expected_additional += (expected_additional.empty() ? "" : ",") + part;
  }
  TLogWireDestination destination(nullptr);
  destination.SetDestinationString(text);
  EXPECT_EQ(destination.LogFile().FileName(), "0.csl");
  EXPECT_EQ(destination.LogFile().MaxSize(), 1);
  EXPECT_EQ(destination.Additional(), expected_additional);
  EXPECT_EQ(destination.GetDestinationString(), "Viewer,File[Path=C:\\L\\0.csl;MaxSize=1]," + expected_additional);
}

// Messages name the kind in its standard spelling but quote the offending text as written, so
// "udp[...;Url=x]" reports UDP and Url. An empty part between two commas is an unknown type with
// an empty name, hence the two spaces in that message. An option without an equals sign, such as
// Size, is reported as an unknown parameter.
TEST(DestinationString, StringsThatDoNotParseRaiseWithTheirMessage) {
  struct Case {
    std::string text;
    std::string message;
  };
  const Case cases[] = {
      {"Printer", "Invalid Destination Type -- Printer is not recognized"},
      {"Viewer,Printer[Name=x]", "Invalid Destination Type -- Printer is not recognized"},
      {"Viewer,,Viewer", "Invalid Destination Type --  is not recognized"},
      {"File[Paths=C:\\a.csl]", "Invalid File Destination Option -- unknown Paths parameter"},
      {"File[Path=C:\\a.csl;Size]", "Invalid File Destination Option -- unknown Size parameter"},
      {"TCP[Hostname=x]", "Invalid TCP Destination Option -- unknown Hostname parameter"},
      {"udp[Port=1;Url=x]", "Invalid UDP Destination Option -- unknown Url parameter"},
      {"HTTP[Proxy=p]", "Invalid HTTP Destination Option -- unknown Proxy parameter"},
      {"Alias[Names=x]", "Invalid Alias Destination Option -- unknown Names parameter"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TLogWireDestination destination(nullptr);
    try {
      destination.SetDestinationString(c.text);
      // Reached only when the string parsed without raising. The failure is recorded without
      // ending the test, so the remaining cases still run.
      ADD_FAILURE() << "no exception";
    } catch (const ELogWireInvalidDestination& error) {
      EXPECT_EQ(error.Message(), c.message);
    }
  }
}

TEST(DestinationString, PartsReadBeforeAnErrorStayAndTheHashIsRecomputed) {
  TLogWireDestination destination(nullptr);
  // Parsing is not rolled back on an error. Viewer and Alias are applied before Printer raises,
  // and the TCP part behind it is never reached, so a caller that catches the exception holds a
  // partly filled destination.
  EXPECT_THROW(destination.SetDestinationString("Viewer,Alias[Name=n],Printer,TCP[Host=h]"),
               ELogWireInvalidDestination);
  EXPECT_EQ(destination.GetDestinationString(), "Viewer,Alias[Name=n]");
  EXPECT_EQ(destination.Hash(), TLogWireDestination::HashText("Viewer,Alias[Name=n]"));
  // The bracket was closed: later changes update the hash again.
  destination.Viewer().SetActive(false);
  EXPECT_EQ(destination.Hash(), TLogWireDestination::HashText("Alias[Name=n]"));
}

TEST(DestinationString, NextPartSplitsOffOnePartAtATime) {
  std::string text = " File [Path=a[1];x=[b,c]],Viewer[,]";
  std::string options;
  std::string type_name;
  // NextPart takes the first part off the front of text and returns its type name and options
  // through the other two arguments. The type name is trimmed, the outer brackets are removed, and
  // the separating comma is consumed. Inner brackets are counted, so the "]" in a[1] and the comma
  // in [b,c] do not end the part.
  TLogWireDestination::NextPart(text, options, type_name);
  EXPECT_EQ(type_name, "File");
  EXPECT_EQ(options, "Path=a[1];x=[b,c]");
  EXPECT_EQ(text, "Viewer[,]");
  TLogWireDestination::NextPart(text, options, type_name);
  EXPECT_EQ(type_name, "Viewer");
  EXPECT_EQ(options, ",");
  // After the last part text is empty, which tells a caller that nothing is left to split off.
  EXPECT_EQ(text, "");
}

// The indexes 0 to 5 follow the order in which parts are written to the string. The value 6, one
// past the last kind, stands for a name that is not recognised; "Files" shows that a longer name
// does not match by its prefix.
TEST(DestinationString, TypeIndexIgnoresLetterCase) {
  EXPECT_EQ(TLogWireDestination::GetTypeIndex("viewer"), 0);
  EXPECT_EQ(TLogWireDestination::GetTypeIndex("FILE"), 1);
  EXPECT_EQ(TLogWireDestination::GetTypeIndex("TCP"), 2);
  EXPECT_EQ(TLogWireDestination::GetTypeIndex("Udp"), 3);
  EXPECT_EQ(TLogWireDestination::GetTypeIndex("http"), 4);
  EXPECT_EQ(TLogWireDestination::GetTypeIndex("Alias"), 5);
  EXPECT_EQ(TLogWireDestination::GetTypeIndex("Files"), 6);
  EXPECT_EQ(TLogWireDestination::GetTypeIndex(""), 6);
}

// Each case activates one part and leaves exactly one required setting missing, so the message can
// be tied to that setting.
TEST(DestinationValidation, ActivePartsLackingARequiredSettingRaise) {
  struct Case {
    const char* name;
    Configure configure;
    std::string message;
  };
  const Case cases[] = {
      {"file without name", [](TLogWireDestination& d) { d.LogFile().SetActive(true); },
       "Invalid File Destination -- missing or incorrect FileName parameter"},
      {"tcp without host",
       [](TLogWireDestination& d) {
         d.TCP().SetActive(true);
         // A new TCP part already has localhost as its host, so clearing it is the way to reach
         // this error. The same holds for UDP.
         d.TCP().SetHost("");
       },
       "Invalid TCP Destination -- missing or incorrect Host parameter"},
      {"udp without host",
       [](TLogWireDestination& d) {
         d.UDP().SetActive(true);
         d.UDP().SetHost("");
       },
       "Invalid UDP Destination -- missing or incorrect Host parameter"},
      {"http without url", [](TLogWireDestination& d) { d.HTTP().SetActive(true); },
       "Invalid HTTP Destination -- missing or incorrect URL parameter"},
      {"http proxy without port",
       [](TLogWireDestination& d) {
         d.HTTP().SetActive(true);
         d.HTTP().SetURL("u");
         // The URL is set first so that the check gets past it. A proxy server makes the port
         // required, and a new HTTP part has no usable one.
         d.HTTP().SetProxyServer("p");
       },
       "Invalid HTTP Destination -- missing or incorrect ProxyPort parameter"},
      {"alias without name", [](TLogWireDestination& d) { d.Alias().SetActive(true); },
       "Invalid Alias Destination -- missing or incorrect Name parameter"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TLogWireDestination destination(nullptr);
    c.configure(destination);
    try {
      destination.ValidateAll();
      ADD_FAILURE() << "no exception";
    } catch (const ELogWireInvalidDestination& error) {
      EXPECT_EQ(error.Message(), c.message);
    }
  }
}

TEST(DestinationValidation, InactivePartsAreNotChecked) {
  TLogWireDestination destination(nullptr);
  // An empty host would raise if TCP were active, as the table of the previous test shows. Here
  // the part is off, so validation passes over it.
  destination.TCP().SetHost("");
  destination.Viewer().SetActive(true);
  EXPECT_NO_THROW(destination.ValidateAll());
}

// Validation is not read-only: an empty HTTP alias is replaced by "Default". That assignment does
// not go through the change report, so the string changes while the stored hash stays the same.
// Code that compares hashes to notice changes therefore does not see validation as one.
TEST(DestinationValidation, HttpAliasDefaultsWithoutAChangeReport) {
  TLogWireDestination destination(nullptr);
  destination.HTTP().SetActive(true);
  destination.HTTP().SetURL("u");
  // Taken before validation, this is the hash of "HTTP[URL=u;Alias=]", the text without the
  // default alias.
  const uint32_t hash = destination.Hash();
  destination.ValidateAll();
  EXPECT_EQ(destination.HTTP().Alias(), "Default");
  EXPECT_EQ(destination.GetDestinationString(), "HTTP[URL=u;Alias=Default]");
  EXPECT_EQ(destination.Hash(), hash);
}

// Fifteen characters is the longest text hashed in full. The hash starts at 0 and is multiplied by
// 37 before each byte is added, so "Vi" gives 86 * 37 + 105 = 3287. Longer texts overflow and wrap
// modulo 2^32, as uint32_t arithmetic does.
TEST(DestinationHash, ShortTextsUseEveryCharacterWithFactor37) {
  const std::string text = "Viewer,Alias[N]";  // 15 characters
  ASSERT_EQ(text.size(), 15u);
  uint32_t expected = 0;
  for (char c : text)
    expected = expected * 37 + static_cast<uint8_t>(c);
  EXPECT_EQ(TLogWireDestination::HashText(text), expected);
  EXPECT_EQ(TLogWireDestination::HashText(""), 0u);
}

// From 16 characters on, the text is sampled. The step is the length divided by 8, rounded down:
// 16 and 17 give 2, and 100 gives 12, so the positions run 1, 13, 25 up to 97. Length 17 takes one
// sample more than 16 because position 17 still falls on the step.
TEST(DestinationHash, LongTextsSampleEveryStepthCharacterWithFactor39) {
  struct Case {
    size_t length;
    std::vector<size_t> positions;  // 1-based, as sampled
  };
  const Case cases[] = {
      {16, {1, 3, 5, 7, 9, 11, 13, 15}},
      {100, {1, 13, 25, 37, 49, 61, 73, 85, 97}},
      {17, {1, 3, 5, 7, 9, 11, 13, 15, 17}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    std::string text;
    for (size_t i = 0; i < c.length; ++i)
      text += static_cast<char>(0xA0 + (i * 7) % 90);  // bytes above 127 count unsigned
    uint32_t expected = 0;
    // Positions count from 1 while string indexes count from 0. The cast to uint8_t matters
    // because a signed char would turn these high bytes negative and give a different sum.
    for (size_t position : c.positions)
      expected = expected * 39 + static_cast<uint8_t>(text[position - 1]);
    EXPECT_EQ(TLogWireDestination::HashText(text), expected);
    // A character between the samples does not change the hash.
    std::string unsampled = text;
    // Index 1 is position 2, which lies between the first two samples for each of the three
    // lengths. It follows that two different long texts can share a hash, so equal hashes do not
    // prove equal strings.
    unsampled[1] = 'x';
    EXPECT_EQ(TLogWireDestination::HashText(unsampled), expected);
  }
}

TEST(DestinationHash, AnUpdateBracketComputesTheHashOnceAtItsEnd) {
  TLogWireDestination destination(nullptr);
  destination.BeginUpdate();
  destination.Viewer().SetActive(true);
  destination.Alias().SetActive(true);
  destination.Alias().SetName("n");
  // Inside the bracket the setters store their values but leave the hash alone, so it still has
  // the 0 of a new destination. Reading Hash before EndUpdate yields an outdated value.
  EXPECT_EQ(destination.Hash(), 0u);
  destination.EndUpdate();
  EXPECT_EQ(destination.Hash(), TLogWireDestination::HashText("Viewer,Alias[Name=n]"));
}

TEST(DestinationHash, AnEndUpdateTooManyDoesNotStopTheHash) {
  TLogWireDestination destination(nullptr);
  {
    test_support::ScopedReleaseInvariants release;
    // There is no matching BeginUpdate. The surplus call is reported as one broken invariant and
    // must not leave the update count unbalanced, or the change below would be treated as part of
    // an open bracket and the hash would not follow it.
    destination.EndUpdate();
    EXPECT_EQ(release.Count(), test_support::ExpectedBrokenInvariants(1));
  }
  destination.Viewer().SetActive(true);
  EXPECT_EQ(destination.Hash(), TLogWireDestination::HashText("Viewer"));
}

TEST(DestinationCopy, CopiesEveryPartAndAdditional) {
  TLogWireDestination source(nullptr);
  // The source gives each kind of part settings of its own, and the second Alias part lands in the
  // additional text, so the comparison below covers that text too.
  source.SetDestinationString(
      "Viewer,File[Path=C:\\x\\y.csl;MaxSize=9;MaxParts=2;LogByDate=true;LogByDateFormat=yy],"
      "TCP[Host=t;Port=7;RemoteDestinationDetails=Viewer],UDP[Host=u;Port=8],"
      "HTTP[URL=h;Alias=a;ProxyServer=p;ProxyPort=3;ProxyUsername=n;ProxyPassword=w],Alias[Name=z],Alias[Name=q]");
  TLogWireDestination copy(nullptr);
  copy.LogFile().SetActive(true);  // overwritten by the copy
  copy.CopyFrom(source);
  EXPECT_EQ(copy.GetDestinationString(), source.GetDestinationString());
  EXPECT_EQ(copy.Hash(), source.Hash());

  TLogWireDestination assigned(nullptr);
  // Assign takes a pointer where CopyFrom takes a reference, and both must lead to the same
  // string.
  assigned.Assign(&source);
  EXPECT_EQ(assigned.GetDestinationString(), source.GetDestinationString());
}

TEST(DestinationCopy, AssigningAPartCopiesItsSettingsIntoTheOwnedOne) {
  TLogWireDestination source(nullptr);
  source.LogFile().SetActive(true);
  source.LogFile().SetFilePath("C:\\L\\");
  source.LogFile().SetFileName("n.csl");
  TLogWireDestination target(nullptr);
  // The setter copies the settings into the part that target already owns instead of adopting the
  // one passed in, so the two destinations never share a part. It also counts as a change to
  // target, whose hash is updated at once.
  target.SetLogFile(source.LogFile());
  EXPECT_NE(&target.LogFile(), &source.LogFile());
  EXPECT_EQ(target.GetDestinationString(), "File[Path=C:\\L\\n.csl]");
  EXPECT_EQ(target.Hash(), TLogWireDestination::HashText("File[Path=C:\\L\\n.csl]"));
}

}  // namespace
