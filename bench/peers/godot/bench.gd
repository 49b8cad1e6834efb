# Runs one workload and prints "peer WORKLOAD: MEDIAN us a frame (FRAMES frames)", then quits.
#   godot3-server --path bench/peers/godot -s bench.gd --fixed-fps 60 workload=NAME [frames=N]
# Workloads, as the game's benchmarks build them:
#   empty     an empty scene (BM_EmptySceneFrame)
#   updaters  1,000 nodes, each turned by its own script (BM_TurningObjectsFrame/1000)
#   ride      a rider on a closed 10-point path of about 320 units at 12 units a second, one 200-unit
#             ray forward a frame against 20 boxes, and a small sphere swept toward the current box
#             at 60 units a second, back to the rider when it touches it (BM_RideFrame)
#   level     a level-like scene in a 1280x720 window: ground, road, 18 trees, 4 houses, 2 crates,
#             2 enemies, a gun, a HUD of a timer, an objective and a button, the camera riding a path
#             (BM_GamePlayWindowFrame/1280/720); run with godot3-runner
# Each frame's time is taken from one frame start to the next; the median is printed.
extends SceneTree

var workload = "empty"
var frames = 2000
var warm = 60
var n = 0
var last = 0
var times = []
var follow = null
var boxes = []
var shot_position = Vector3()
var target = 0
var touches = 0
var hits = 0
var shot_query = null
var shot_shape = null  # the query holds only the shape's id: the resource is kept here

func _init():
	for a in OS.get_cmdline_args():
		if a.begins_with("workload="):
			workload = a.substr(9, a.length())
		elif a.begins_with("frames="):
			frames = int(a.substr(7, a.length()))

func _build():
	match workload:
		"empty":
			pass
		"updaters":
			var turner = load("res://turner.gd")
			for i in range(1000):
				var s = Spatial.new()
				s.set_script(turner)
				root.add_child(s)
		"ride":
			_build_ride(false)
		"level":
			_build_ride(true)
			_build_level()
		_:
			print("peer: unknown workload ", workload)
			quit(2)

func _build_ride(looking):
	var path = Path.new()
	var curve = Curve3D.new()
	for i in range(11):
		var a = TAU * (i % 10) / 10.0
		curve.add_point(Vector3(51 * cos(a), 1.5, 51 * sin(a)))
	path.curve = curve
	root.add_child(path)
	follow = PathFollow.new()
	follow.loop = true
	path.add_child(follow)
	if looking:
		var camera = Camera.new()
		camera.fov = 60
		follow.add_child(camera)
		camera.current = true
	for i in range(20):
		var a = TAU * (i + 0.5) / 20.0
		var r = 46.0 if i % 2 else 56.0
		var body = StaticBody.new()
		var shape = CollisionShape.new()
		shape.shape = BoxShape.new()
		shape.shape.extents = Vector3(1, 1.5, 1)
		body.add_child(shape)
		body.translation = Vector3(r * cos(a), 1.5, r * sin(a))
		root.add_child(body)
		boxes.append(body)
	shot_query = PhysicsShapeQueryParameters.new()
	shot_shape = SphereShape.new()
	shot_shape.radius = 0.1
	shot_query.set_shape(shot_shape)

func _mesh(mesh, where, color):
	var m = MeshInstance.new()
	m.mesh = mesh
	var material = SpatialMaterial.new()
	material.albedo_color = color
	m.material_override = material
	m.translation = where
	root.add_child(m)
	return m

func _build_level():
	var sun = DirectionalLight.new()
	sun.rotation_degrees = Vector3(-50, -30, 0)
	sun.shadow_enabled = true
	root.add_child(sun)
	var ground = PlaneMesh.new()
	ground.size = Vector2(400, 400)
	_mesh(ground, Vector3(), Color(0.45, 0.6, 0.35))
	var road = PlaneMesh.new()
	road.size = Vector2(8, 200)
	_mesh(road, Vector3(0, 0.01, 50), Color(0.8, 0.7, 0.5))
	for i in range(18):
		var side = 1 if i % 2 else -1
		var trunk = CylinderMesh.new()
		trunk.top_radius = 0.3
		trunk.bottom_radius = 0.3
		trunk.height = 3
		_mesh(trunk, Vector3(side * (10 + i % 4 * 5), 1.5, i * 8), Color(0.4, 0.3, 0.2))
		var crown = SphereMesh.new()
		crown.radius = 2
		crown.height = 4
		_mesh(crown, Vector3(side * (10 + i % 4 * 5), 4.5, i * 8), Color(0.2, 0.5, 0.2))
	for i in range(4):
		var house = CubeMesh.new()
		house.size = Vector3(8, 5, 8)
		_mesh(house, Vector3(-20 if i % 2 else 20, 2.5, 20 + i * 30), Color(0.8, 0.75, 0.65))
	for i in range(2):
		var crate = CubeMesh.new()
		_mesh(crate, Vector3(5, 1, 30 + i * 40), Color(0.6, 0.4, 0.2))
		var enemy = CapsuleMesh.new()
		enemy.radius = 0.4
		enemy.mid_height = 1
		_mesh(enemy, Vector3(-2 + i * 4, 1, 40 + i * 40), Color(0.7, 0.2, 0.2))
	var gun = CubeMesh.new()
	gun.size = Vector3(0.2, 0.3, 0.8)
	var gun_instance = _mesh(gun, Vector3(0.4, -0.4, -1), Color(0.1, 0.1, 0.1))
	root.remove_child(gun_instance)
	follow.get_child(0).add_child(gun_instance)
	var hud = CanvasLayer.new()
	root.add_child(hud)
	var timer = Label.new()
	timer.text = "00:59"
	timer.rect_position = Vector2(40, 30)
	hud.add_child(timer)
	var panel = Panel.new()
	panel.rect_position = Vector2(290, 90)
	panel.rect_size = Vector2(700, 170)
	hud.add_child(panel)
	var objective = Label.new()
	objective.text = "Shoot the sentry and the gunman, pass the checkpoint and reach the flag"
	objective.rect_position = Vector2(310, 150)
	hud.add_child(objective)
	var ok = Button.new()
	ok.text = "OK"
	ok.rect_position = Vector2(580, 206)
	ok.rect_size = Vector2(120, 44)
	hud.add_child(ok)

func _iteration(delta):
	if follow == null:
		return
	follow.offset += 12 * delta
	var space = root.get_world().direct_space_state
	var t = follow.global_transform
	if not space.intersect_ray(t.origin, t.origin - t.basis.z * 200).empty():
		hits += 1
	var goal = boxes[target].translation
	var to = goal - shot_position
	var step = 60 * delta
	var motion = to if to.length() <= step else to.normalized() * step
	shot_query.transform = Transform(Basis(), shot_position)
	var safe = space.cast_motion(shot_query, motion)
	if not safe.empty() and safe[0] < 1.0:
		touches += 1
		target = (target + 1) % boxes.size()
		shot_position = t.origin
	else:
		shot_position += motion

func _idle(_delta):
	if n == 0:
		_build()
	var now = OS.get_ticks_usec()
	if n > warm:
		times.append(now - last)
	last = now
	n += 1
	if times.size() >= frames:
		times.sort()
		print("peer %s: %.3f us a frame (%d frames, %d ray hits, %d touches)" % [workload, times[times.size() / 2], times.size(), hits, touches])
		quit()
