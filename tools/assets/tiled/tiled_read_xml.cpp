// Reading a .tmx map or .tsx tileset with libxml2, values kept as written.
//
// Tiled never writes a DTD, and a DTD is what lets an XML file grow on reading: one entity of
// 100 KB used 20,000 times is 2 GB of text. So the parser stops at the first DTD, refusing it
// (naming the first entity it declares, if any), entities are never substituted (no
// XML_PARSE_NOENT, no DTD loading), and cell text is taken from the text nodes themselves rather
// than through xmlNodeGetContent, which would follow an entity reference.
#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <memory>

#include "platform/error_line.h"
#include "tiled/tiled_source.h"

namespace {

using Kind = TiledValue::Kind;

// What the parser met, kept in the parser context's _private.
struct ParseState {
  bool dtd = false;
  std::string entity;  // the first entity declared, if any
  int depth = 0;
  bool tooDeep = false;
};

ParseState& State(void* context) {
  return *static_cast<ParseState*>(static_cast<xmlParserCtxtPtr>(context)->_private);
}

// <!DOCTYPE ...: noted; its internal subset is still read so that an entity declaration in it
// can be named. libxml2's own handler makes the document's DTD node, which a comment or
// processing instruction in the subset is added to (without it they would be lost, and leak).
void OnDoctype(void* context, const xmlChar* name, const xmlChar* publicId,
               const xmlChar* systemId) {
  State(context).dtd = true;
  xmlSAX2InternalSubset(context, name, publicId, systemId);
}

void OnEntityDeclaration(void* context, const xmlChar* name, int, const xmlChar*, const xmlChar*,
                         xmlChar*) {
  State(context).entity = reinterpret_cast<const char*>(name);
  xmlStopParser(static_cast<xmlParserCtxtPtr>(context));
}

// Called when the DOCTYPE's internal subset has ended: nothing after it is read.
void OnDoctypeEnd(void* context, const xmlChar*, const xmlChar*, const xmlChar*) {
  xmlStopParser(static_cast<xmlParserCtxtPtr>(context));
}

// Elements are counted on their way in and out, and the parse stops past kMaxNesting.
void OnElementStart(void* context, const xmlChar* name, const xmlChar* prefix, const xmlChar* uri,
                    int namespaces, const xmlChar** namespaceList, int attributes, int defaulted,
                    const xmlChar** attributeList) {
  ParseState& state = State(context);
  if (++state.depth > kMaxNesting) {
    state.tooDeep = true;
    xmlStopParser(static_cast<xmlParserCtxtPtr>(context));
    return;
  }
  xmlSAX2StartElementNs(context, name, prefix, uri, namespaces, namespaceList, attributes,
                        defaulted, attributeList);
}

void OnElementEnd(void* context, const xmlChar* name, const xmlChar* prefix, const xmlChar* uri) {
  --State(context).depth;
  xmlSAX2EndElementNs(context, name, prefix, uri);
}

// libxml2 reports some input errors through its generic handler, which prints them; the
// tool's own refusal says what went wrong, in one line.
void Silent(void*, const char*, ...) {}

struct ContextFree {
  void operator()(xmlParserCtxtPtr context) const { xmlFreeParserCtxt(context); }
};
struct DocFree {
  void operator()(xmlDocPtr doc) const { xmlFreeDoc(doc); }
};
using XmlDoc = std::unique_ptr<xmlDoc, DocFree>;

std::string ParseProblem(xmlParserCtxtPtr context) {
  const xmlError* error = xmlCtxtGetLastError(context);
  if (!error || !error->message) {
    return "";
  }
  std::string message = error->message;
  std::replace(message.begin(), message.end(), '\n', ' ');
  while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) {
    message.pop_back();
  }
  // libxml2 quotes names from the file, which may be of any length.
  constexpr size_t kShownChars = 100;
  return " (line " + std::to_string(error->line) + ": " + ShownInput(message, kShownChars) + ")";
}

XmlDoc ParseXml(const std::string& path) {
  const std::string bytes = ReadTiledFile(path);
  std::unique_ptr<xmlParserCtxt, ContextFree> context(xmlNewParserCtxt());
  if (!context) {
    RefuseTiled(path, "out of memory reading the XML");
  }
  xmlSetGenericErrorFunc(nullptr, Silent);
  ParseState seen;
  context->_private = &seen;
  context->sax->internalSubset = OnDoctype;
  context->sax->entityDecl = OnEntityDeclaration;
  context->sax->externalSubset = OnDoctypeEnd;
  context->sax->startElementNs = OnElementStart;
  context->sax->endElementNs = OnElementEnd;
  // The file is bounded, so its size fits an int. No XML_PARSE_HUGE: libxml2 keeps its own
  // limits on names and text nodes. No XML_PARSE_NOENT or XML_PARSE_DTDLOAD: nothing is
  // substituted or loaded, and the handlers above stop at any DTD.
  XmlDoc doc(xmlCtxtReadMemory(context.get(), bytes.data(), static_cast<int>(bytes.size()),
                               path.c_str(), nullptr,
                               XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
  if (!seen.entity.empty()) {
    RefuseTiled(path, "declares the entity \"" + seen.entity +
                          "\" in a DTD; Tiled writes neither, and the tool reads no entity");
  }
  if (seen.dtd) {
    RefuseTiled(path, "holds a DTD (<!DOCTYPE ...>), which Tiled never writes");
  }
  if (seen.tooDeep) {
    RefuseTiled(path, "nests elements more than " + std::to_string(kMaxNesting) +
                          " deep; a Tiled file needs a few levels");
  }
  if (!doc || !context->wellFormed) {
    RefuseTiled(path, "not a well-formed XML file" + ParseProblem(context.get()));
  }
  return doc;
}

TiledValue Attribute(xmlNodePtr node, const char* name) {
  xmlChar* value = xmlGetProp(node, BAD_CAST name);
  if (!value) {
    return {};
  }
  TiledValue read{Kind::kText, reinterpret_cast<const char*>(value)};
  xmlFree(value);
  return read;
}

std::string ElementName(xmlNodePtr node) { return reinterpret_cast<const char*>(node->name); }

bool Named(xmlNodePtr node, const char* name) {
  return node && node->type == XML_ELEMENT_NODE && xmlStrEqual(node->name, BAD_CAST name);
}

std::vector<TiledProperty> Properties(xmlNodePtr owner) {
  std::vector<TiledProperty> properties;
  for (xmlNodePtr child = owner->children; child; child = child->next) {
    if (!Named(child, "properties")) {
      continue;
    }
    for (xmlNodePtr property = child->children; property; property = property->next) {
      if (Named(property, "property")) {
        properties.push_back({Attribute(property, "name"), Attribute(property, "value")});
      }
    }
  }
  return properties;
}

void ReadTilesetElement(xmlNodePtr node, TiledTilesetSource& tileset) {
  tileset.name = Attribute(node, "name");
  tileset.tileWidth = Attribute(node, "tilewidth");
  tileset.tileHeight = Attribute(node, "tileheight");
  for (xmlNodePtr tile = node->children; tile; tile = tile->next) {
    if (Named(tile, "tile")) {
      tileset.tiles.push_back({Attribute(tile, "id"), Properties(tile)});
    }
  }
}

// The text of a <data> element, from its own text nodes only. An entity reference cannot get
// here (a file declaring one is refused, and an undeclared one is not well-formed); should one
// appear anyway, it is refused rather than followed.
std::string DataText(const std::string& path, xmlNodePtr data) {
  std::string text;
  for (xmlNodePtr part = data->children; part; part = part->next) {
    if (part->type == XML_TEXT_NODE || part->type == XML_CDATA_SECTION_NODE) {
      text += reinterpret_cast<const char*>(part->content);
    } else if (part->type == XML_ENTITY_REF_NODE) {
      RefuseTiled(path, "the tile layer data uses the entity &" + ElementName(part) +
                            "; the tool reads no entity");
    }
  }
  return text;
}

std::string_view Trimmed(std::string_view text) {
  const char* blanks = " \t\r\n";
  size_t first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) {
    return {};
  }
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// CSV cells: the fields between commas, blanks and line ends around them dropped.
void ReadCsvCells(const std::string& text, TiledMapSource& map) {
  std::string_view all = Trimmed(text);
  if (all.empty()) {
    return;
  }
  for (size_t start = 0;;) {
    size_t comma = all.find(',', start);
    std::string_view field =
        Trimmed(all.substr(start, comma == std::string_view::npos ? all.npos : comma - start));
    if (map.cells.size() < kMaxStoredCells) {
      map.cells.push_back({Kind::kText, std::string(field)});
    }
    ++map.cellCount;
    if (comma == std::string_view::npos) {
      return;
    }
    start = comma + 1;
  }
}

void ReadTileLayer(const std::string& path, xmlNodePtr layer, TiledMapSource& map) {
  for (xmlNodePtr data = layer->children; data; data = data->next) {
    if (!Named(data, "data")) {
      continue;
    }
    map.encoding = Attribute(data, "encoding");
    if (map.encoding.kind == Kind::kMissing) {
      map.encoding = {Kind::kText, "xml"};  // <tile> elements, Tiled's "XML (deprecated)"
    }
    map.compression = Attribute(data, "compression");
    if (map.encoding.text == "csv") {
      ReadCsvCells(DataText(path, data), map);
    }
    return;
  }
}

// A layer's element name in the words of the JSON format, so that both read the same.
std::string LayerType(xmlNodePtr node) {
  std::string name = ElementName(node);
  return name == "layer" ? "tilelayer" : name;
}

bool IsLayer(xmlNodePtr node) {
  return Named(node, "layer") || Named(node, "objectgroup") || Named(node, "imagelayer") ||
         Named(node, "group");
}

TiledTilesetSource MapTileset(const std::string& path, xmlNodePtr node) {
  TiledValue source = Attribute(node, "source");
  TiledTilesetSource tileset;
  if (source.kind == Kind::kMissing) {
    tileset.path = path;
    ReadTilesetElement(node, tileset);
  } else {
    tileset = ReadTilesetFile(path, source.text);
  }
  tileset.source = source;
  tileset.firstGid = Attribute(node, "firstgid");
  return tileset;
}

}  // namespace

TiledMapSource ReadTmxSource(const std::string& path) {
  XmlDoc doc = ParseXml(path);
  TiledMapSource map;
  map.path = path;
  xmlNodePtr root = xmlDocGetRootElement(doc.get());
  map.type = {Kind::kText, root ? ElementName(root) : ""};
  if (!Named(root, "map")) {
    return map;
  }
  map.orientation = Attribute(root, "orientation");
  map.tileWidth = Attribute(root, "tilewidth");
  map.tileHeight = Attribute(root, "tileheight");
  map.width = Attribute(root, "width");
  map.height = Attribute(root, "height");
  map.infinite = Attribute(root, "infinite");
  map.properties = Properties(root);
  bool tileLayerRead = false;
  for (xmlNodePtr child = root->children; child; child = child->next) {
    if (Named(child, "tileset")) {
      if (++map.tilesetCount <= kMaxReadTilesets) {
        map.tilesets.push_back(MapTileset(path, child));
      }
    } else if (IsLayer(child)) {
      if (Named(child, "layer") && !tileLayerRead) {
        ReadTileLayer(path, child, map);
        tileLayerRead = true;
      }
      map.layers.push_back({{Kind::kText, LayerType(child)}});
    }
  }
  return map;
}

TiledTilesetSource ReadTsxSource(const std::string& path) {
  XmlDoc doc = ParseXml(path);
  TiledTilesetSource tileset;
  tileset.path = path;
  xmlNodePtr root = xmlDocGetRootElement(doc.get());
  tileset.type = {Kind::kText, root ? ElementName(root) : ""};
  if (Named(root, "tileset")) {
    ReadTilesetElement(root, tileset);
  }
  return tileset;
}
