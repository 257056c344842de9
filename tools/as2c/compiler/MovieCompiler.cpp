#include "tools/as2c/compiler/MovieCompiler.h"

#include <set>

#include "tools/as2c/compiler/ClassRegistry.h"
#include "tools/as2c/compiler/CodeGenerator.h"
#include "player/swf/Writer.h"
#include "util/text/Utf8.h"
#include "tools/as2c/syntax/Parser.h"

namespace orv::as2c {
namespace {

// Generates one DoAction body: the code goes into its own assembler first,
// so the constant pool holding its strings can be written in front of it.
template <typename Generate>
std::vector<std::uint8_t> actionBlock(int swfVersion, SourcePosition at, Generate generate) {
  StringPool pool;
  actions::ActionAssembler code(swfVersion);
  Emitter emitter(code, pool);
  generate(emitter);
  emitter.flush();
  auto body = code.finish();
  if (body.empty()) throw CompileError(at, "cannot encode the actions: " + code.error());
  if (pool.strings().empty()) return body;
  actions::ActionAssembler header(swfVersion);
  header.constantPool(pool.strings());
  std::vector<std::uint8_t> block = header.bytes();
  block.insert(block.end(), body.begin(), body.end());
  return block;
}

}  // namespace

std::vector<CompiledFrame> compileFrames(const MovieOptions& options, SourceSet& sources) {
  if (options.frames.empty()) throw CompileError({}, "no script to compile");
  ClassRegistry classes(sources, options.classPath);
  std::vector<CompiledFrame> frames;
  for (const auto& frame : options.frames) {
    auto file = sources.open(frame.path);
    if (!file) {
      throw CompileError({sources.add(frame.path, ""), 1, 1}, "cannot read the file");
    }
    auto parsed = Parser(sources, *file).parseScript();
    NameResolver names(classes, "", parsed.imports);
    for (const auto& i : parsed.imports) {
      if (!i.wildcard) classes.load(i.path, i.position);
    }
    CompiledFrame compiled;
    compiled.label = frame.label;
    compiled.actionBlocks.push_back(
        actionBlock(options.swfVersion, {*file, 1, 1}, [&](Emitter& out) {
          CodeGenerator(out, classes, names).script(parsed.statements);
        }));
    frames.push_back(std::move(compiled));
  }

  // Compiling a class may load further classes; go on until none is new.
  // Every class is set up at the top of the first frame, parents first.
  std::set<const ClassInfo*> done;
  std::vector<const ClassInfo*> order;
  for (;;) {
    auto loaded = classes.definitionOrder();
    std::vector<const ClassInfo*> fresh;
    for (const auto* c : loaded) {
      if (!done.count(c)) fresh.push_back(c);
    }
    if (fresh.empty()) break;
    for (const auto* c : fresh) {
      // Generating the class here only discovers what it uses; the block is
      // generated again below in the final order. (Class code resolves
      // names with the class file's own imports, not these.)
      actionBlock(options.swfVersion, c->declaration->position, [&](Emitter& out) {
        CodeGenerator(out, classes, *c->names).classDefinition(*c);
      });
      done.insert(c);
    }
  }
  auto ordered = classes.definitionOrder();
  if (!ordered.empty()) {
    auto block = actionBlock(options.swfVersion, ordered.front()->declaration->position,
                             [&](Emitter& out) {
                               CodeGenerator generator(out, classes, *ordered.front()->names);
                               for (const auto* c : ordered) generator.classDefinition(*c);
                             });
    auto& first = frames.front().actionBlocks;
    first.insert(first.begin(), std::move(block));
  }
  return frames;
}

std::vector<std::uint8_t> compileMovie(const MovieOptions& options, SourceSet& sources) {
  auto frames = compileFrames(options, sources);
  orv::swf::Writer writer(static_cast<std::uint8_t>(options.swfVersion));
  writer.setStageSize(options.width, options.height);
  writer.setFrameRate(options.frameRate);
  // From SWF 8 on the attributes come first; 0 is an AS1/2 movie with
  // local file access.
  if (options.swfVersion >= 8) writer.fileAttributes(0);
  writer.backgroundColor({static_cast<std::uint8_t>(options.background >> 16),
                          static_cast<std::uint8_t>(options.background >> 8),
                          static_cast<std::uint8_t>(options.background), 255});
  for (const auto& frame : frames) {
    if (!frame.label.empty()) writer.frameLabel(text::utf8ToUtf16(frame.label));
    for (const auto& block : frame.actionBlocks) writer.doAction(block);
    writer.showFrame();
  }
  return writer.finish(options.compress ? orv::swf::OutputCompression::Zlib
                                        : orv::swf::OutputCompression::None);
}

}  // namespace orv::as2c
